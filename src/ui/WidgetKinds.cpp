/*
 * Holds a table from component kind names to build functions, and the build functions for the
 * interface's own widgets. A build function adds its component to the scene object and then sets
 * the members from the reader, passing a fallback where a field may be absent. Problems are
 * reported to the reader and building goes on, so one pass can report several of them. The view is
 * the exception to the order: its fields are read and its object may be switched off before the
 * component is added.
 */
#include "ui/WidgetKinds.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "ui/Button.h"
#include "ui/ButtonActions.h"
#include "ui/ChildRef.h"
#include "ui/FieldReader.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/Pager.h"
#include "ui/ProgressIndicator.h"
#include "ui/ScrollArea.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace ui {
namespace {

// A part inside the widget, kept as a path (so copies of the widget find
// their own) and checked once the file is built.
template <class T>
void childPath(FieldReader& r, std::string_view field, ChildRef<T>& ref) {
    // An absent field leaves the reference without a new path, and that is not an error.
    if (!r.has(field)) return;
    const std::string path = r.text(field);
    // The test looks for two dots anywhere, so "../Label" is refused and so is a part named
    // "a..b".
    if (path.starts_with('/') || path.find("..") != std::string::npos) {
        r.fieldError(field, "must lead to a part inside the widget (no \"/\" at the start, no \"..\")");
        return;
    }
    // The path is stored rather than the component found there, which lets a copied widget resolve
    // it against itself.
    ref.setPath(path);
    // The callback is empty because there is nothing to store; the request is made only so that
    // the path and the component type at its end get checked.
    r.component<T>(field, [](T&) {});
}

// The present values serve as fallbacks, so call this after the component is made and before
// anything that should override these members.
void graphicFields(FieldReader& r, Graphic& g) {
    g.color = r.color("color", g.color);
    g.style = r.text("style", g.style);
    g.raycastTarget = r.flag("raycast", g.raycastTarget);
}

// Matching is exact, including case: "TopLeft" is found, "topleft" is not. On failure `out` keeps
// its value, which lets the caller report the name and carry on.
bool alignByName(std::string_view name, TextAlign& out) {
    static constexpr std::pair<std::string_view, TextAlign> kNames[] = {
        {"TopLeft", TextAlign::TopLeft},         {"Top", TextAlign::Top},
        {"TopRight", TextAlign::TopRight},       {"Left", TextAlign::Left},
        {"Center", TextAlign::Center},           {"Right", TextAlign::Right},
        {"BottomLeft", TextAlign::BottomLeft},   {"Bottom", TextAlign::Bottom},
        {"BottomRight", TextAlign::BottomRight},
    };
    for (const auto& [n, a] : kNames)
        if (n == name) {
            out = a;
            return true;
        }
    return false;
}

// Starts from a new animation and gives the absent fields fixed values: an empty record means
// duration 0, OutQuad, no fade, scale 1 and no offset.
ViewAnimation animation(FieldReader& r) {
    ViewAnimation a;
    a.duration = r.number("duration", 0.0f);
    const std::string e = r.text("ease", "OutQuad");
    if (!easeByName(e, a.easing)) r.fieldError("ease", "unknown ease \"" + e + "\"");
    a.fade = r.flag("fade", false);
    a.scale = r.number("scale", 1.0f);
    a.offset = r.vec2("offset", Vec2{0.0f});
    return a;
}

void buildImage(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<Image>();
    graphicFields(r, c);
    c.picture = r.text("picture");
    c.fill = r.number("fill", 1.0f);
}

void buildText(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<Text>();
    graphicFields(r, c);
    // The two sources exclude each other: with a key present "text" is not asked for, and without
    // one it is required.
    if (r.has("key"))
        c.setTextKey(r.text("key"), UserInterface::get().translator());
    else
        c.setText(r.requireText("text"));
    // The component's own sizes are the fallbacks, so the setters run either way but change
    // nothing of the size when the fields are absent.
    c.setFontSize(r.number("fontSize", c.fontSize()));
    c.setMinFontSize(r.number("minFontSize", c.minFontSize()));
    c.setResizeTextForBestFit(r.flag("fit", false));
    c.bold = r.flag("bold", false);
    c.wrap = r.flag("wrap", false);
    const std::string align = r.text("align", "Center");
    if (!alignByName(align, c.align)) r.fieldError("align", "unknown alignment \"" + align + "\"");
    // Inside this function `o` is the reader of the outline record and hides the scene object of
    // the same name.
    r.child("outline", [&](FieldReader& o) {
        c.outlineColor = o.color("color", c.outlineColor);
        c.outlineWidth = o.requireNumber("width");
    });
}

void buildButton(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<Button>();
    graphicFields(r, c);
    c.setInteractable(r.flag("interactable", true));
    childPath(r, "label", c.label);
    c.longPressDelay = r.number("longPressDelay", c.longPressDelay);
    c.repeatInterval = r.number("repeatInterval", c.repeatInterval);
    // The fallback is the interval assigned one line earlier, so these two lines must keep their
    // order: a repeatInterval of 0.3 alone makes both 0.3.
    c.shortestRepeatInterval = r.number("shortestRepeatInterval", c.repeatInterval);
    c.repeatShrink = r.number("repeatShrink", c.repeatShrink);
    c.clickAfterLongPress = r.flag("clickAfterLongPress", false);
    c.clickSound = r.text("clickSound");
    std::vector<ButtonAction> actions;
    // An entry becomes one action. The tests form a chain, so when an entry has both "popup" and
    // "goTo" the popup wins, whatever their order in the file.
    r.each("onClick", [&](FieldReader& a) {
        ButtonAction act;
        if (a.has("event")) {
            act.kind = ButtonAction::Kind::SendEvent;
            act.name = a.text("event");
        } else if (a.has("popup")) {
            act.kind = ButtonAction::Kind::ShowPopup;
            act.name = a.text("popup");
        } else if (a.has("closePopup")) {
            act.kind = ButtonAction::Kind::ClosePopup;
            act.name = a.text("closePopup");
        } else if (a.has("goTo")) {
            act.kind = ButtonAction::Kind::GoTo;
            act.name = a.text("goTo");
            // "graph" is optional and belongs to this action alone; "back" carries the graph as
            // its own value.
            act.graph = a.text("graph", std::string(ButtonActions::kDefaultGraph));
        } else if (a.has("back")) {
            act.kind = ButtonAction::Kind::Back;
            act.graph = a.text("back");
        } else {
            a.error("an action is one of \"event\", \"popup\", \"closePopup\", \"goTo\", \"back\"");
        }
        actions.push_back(std::move(act));
    });
    // A button without actions gets no ButtonActions component at all.
    if (!actions.empty()) o.addComponent<ButtonActions>().actions = std::move(actions);
}

void buildToggle(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<Toggle>();
    graphicFields(r, c);
    c.setInteractable(r.flag("interactable", true));
    childPath(r, "checkmark", c.checkmark);
    c.setIsOn(r.flag("isOn", false), false);
    // `c` is a reference, so the callback holds on to the toggle and not to a local of this
    // function. It may therefore run after the function returns, as long as the component stays at
    // its address.
    r.component<ToggleGroup>("group", [&c](ToggleGroup& g) { c.setGroup(&g); });
}

void buildToggleGroup(FieldReader& r, engine::SceneObject& o) {
    o.addComponent<ToggleGroup>().allowSwitchOff = r.flag("allowSwitchOff", false);
}

void buildProgress(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<ProgressIndicator>();
    graphicFields(r, c);
    // Both limits are set before the value so that setValue() works with the range of this
    // indicator.
    c.setMinValue(r.number("min", 0.0f));
    c.setMaxValue(r.number("max", 1.0f));
    c.setValue(r.number("value", 0.0f));
    c.setSuffix(r.text("suffix"));
    childPath(r, "text", c.textTarget);
}

void buildScrollArea(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<ScrollArea>();
    childPath(r, "content", c.content);
    // By default an area scrolls vertically only, whatever the component was made with; the wheel
    // step below instead falls back to the component's own.
    c.vertical = r.flag("vertical", true);
    c.horizontal = r.flag("horizontal", false);
    c.scrollingEnabled = r.flag("scrolling", true);
    c.wheelStep = r.number("wheelStep", c.wheelStep);
}

// A pager's pages are its children; it has no fields.
void buildPager(FieldReader&, engine::SceneObject& o) { o.addComponent<Pager>(); }

void buildLayoutGroup(FieldReader& r, engine::SceneObject& o) {
    auto& c = o.addComponent<LayoutGroup>();
    const std::string dir = r.text("direction", "vertical");
    // A wrong word is reported and the group is then treated as vertical, because only
    // "horizontal" clears the flag: "diagonal" gives an error and vertical = true.
    if (dir != "vertical" && dir != "horizontal") r.fieldError("direction", "is \"vertical\" or \"horizontal\"");
    c.vertical = dir != "horizontal";
    c.spacing = r.number("spacing", 0.0f);
    c.paddingStart = r.number("paddingStart", 0.0f);
    c.paddingEnd = r.number("paddingEnd", 0.0f);
    c.fitContent = r.flag("fitContent", false);
}

void buildView(FieldReader& r, engine::SceneObject& o) {
    // Read before the view exists: it registers (and may hide itself) as it is made.
    const std::string category = r.requireText("category");
    const std::string name = r.text("name");
    const bool hidden = r.flag("hidden", false);
    const float delay = r.number("startDelay", 0.0f);
    // A record that is absent leaves the matching animation at the defaults of its type.
    ViewAnimation show, hide;
    r.child("show", [&](FieldReader& a) { show = animation(a); });
    r.child("hide", [&](FieldReader& a) { hide = animation(a); });
    // Switching the object off has to come before addComponent(), so that a hidden view is never
    // added to an active object.
    if (hidden) o.setActive(false);
    auto& v = o.addComponent<View>();
    v.category = category;
    v.viewName = name;
    v.startDelay = delay;
    v.showAnimation = show;
    v.hideAnimation = hide;
}

}  // namespace

// The interface's kinds go in first, so a later add() under one of these names replaces the
// widget's build function.
WidgetKinds::WidgetKinds() {
    add("Image", buildImage);
    add("Text", buildText);
    add("Button", buildButton);
    add("Toggle", buildToggle);
    add("ToggleGroup", buildToggleGroup);
    add("ProgressIndicator", buildProgress);
    add("ScrollArea", buildScrollArea);
    add("Pager", buildPager);
    add("LayoutGroup", buildLayoutGroup);
    add("View", buildView);
}

// Names stay unique. The list is searched from the start and a match has only its function
// exchanged, so the kind keeps its place in names().
void WidgetKinds::add(std::string name, Build build) {
    for (auto& k : kinds_)
        if (k.name == name) {
            k.build = std::move(build);
            return;
        }
    kinds_.push_back({std::move(name), std::move(build)});
}

// Gives null for an unknown name. The pointer leads into the list itself: adding a new kind may
// move the elements and leave it dangling, and replacing this kind changes the function behind it.
// Fetch it anew after an add().
const WidgetKinds::Build* WidgetKinds::find(std::string_view name) const {
    for (const auto& k : kinds_)
        if (k.name == name) return &k.build;
    return nullptr;
}

// Returns copies in the order in which the names were first added, not sorted.
std::vector<std::string> WidgetKinds::names() const {
    std::vector<std::string> out;
    for (const auto& k : kinds_) out.push_back(k.name);
    return out;
}

}  // namespace ui
