/*
 * Teaches the engine's component registry how to fill the interface's widgets: a reader receives a
 * component that already exists and sets its members from named fields. A read leaves its target
 * alone when the field is absent, so a reader either keeps the component's own value or writes a
 * default first and lets the read replace it. A bad value or a missing required one ends in the
 * field reader's fail(). Paths to other widgets are only recorded while reading and are bound
 * later, when the objects they name can be found.
 */
#include "ui/WidgetComponents.h"

#include <utility>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/SceneObject.h"
#include "ui/Button.h"
#include "ui/ButtonActions.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/Pager.h"
#include "ui/ProgressIndicator.h"
#include "ui/ScrollArea.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/UserInterface.h"
#include "ui/View.h"
#include "ui/WidgetFields.h"

namespace ui {
namespace {

using engine::FieldReader;

// Shared by the readers of the drawn widgets. Absent fields keep what the component was made with,
// so the defaults for colour, style and raycast come from the component and not from here.
void graphicFields(FieldReader& in, Graphic& g) {
    readColor(in, "color", g.color);
    in.read("style", g.style);
    in.read("raycast", g.raycastTarget);
}

void readAnimation(FieldReader& in, ViewAnimation& a) {
    in.read("duration", a.duration);
    // The default name goes through the same lookup as a given one, so a record without "ease"
    // sets OutQuad even over an easing the animation already had. The other members keep their
    // values when absent.
    std::string ease = "OutQuad";
    in.read("ease", ease);
    if (!easeByName(ease, a.easing)) in.fail("ease", "unknown ease \"" + ease + "\"");
    in.read("fade", a.fade);
    in.read("scale", a.scale);
    in.read("offset", a.offset);
}

void readImage(Image& c, FieldReader& in) {
    graphicFields(in, c);
    in.read("picture", c.picture);
    in.read("fill", c.fill);
}

void readText(Text& c, FieldReader& in) {
    graphicFields(in, c);
    // The key is tried first: with it, "text" is neither read nor required; without it, "text"
    // must be there.
    if (std::string key; in.read("key", key)) {
        c.setTextKey(std::move(key), UserInterface::get().translator());
    } else {
        std::string text;
        require(in, "text", text);
        c.setText(std::move(text));
    }
    // The setter runs only when the field is present; the current size merely gives the read a
    // variable to write to.
    if (float size = c.fontSize(); in.read("fontSize", size)) c.setFontSize(size);
    if (float size = c.minFontSize(); in.read("minFontSize", size)) c.setMinFontSize(size);
    bool fit = false;
    in.read("fit", fit);
    c.setResizeTextForBestFit(fit);
    // These members get a fixed default before the read, so the result does not depend on what the
    // component held.
    c.bold = false;
    in.read("bold", c.bold);
    c.wrap = false;
    in.read("wrap", c.wrap);
    c.align = TextAlign::Center;
    in.readEnum("align", c.align,
                {{"TopLeft", TextAlign::TopLeft},
                 {"Top", TextAlign::Top},
                 {"TopRight", TextAlign::TopRight},
                 {"Left", TextAlign::Left},
                 {"Center", TextAlign::Center},
                 {"Right", TextAlign::Right},
                 {"BottomLeft", TextAlign::BottomLeft},
                 {"Bottom", TextAlign::Bottom},
                 {"BottomRight", TextAlign::BottomRight}});
    // Without the record the outline keeps its values. With it the width is required, while the
    // colour stays optional.
    in.readRecord("outline", [&](FieldReader& o) {
        readColor(o, "color", c.outlineColor);
        require(o, "width", c.outlineWidth);
    });
}

// The first field found decides the kind, in the order tested: {"event": "a", "popup": "b"} gives
// SendEvent with the name "a", and "popup" is not looked up.
ButtonAction action(FieldReader& in) {
    ButtonAction a;
    if (in.read("event", a.name)) {
        a.kind = ButtonAction::Kind::SendEvent;
    } else if (in.read("popup", a.name)) {
        a.kind = ButtonAction::Kind::ShowPopup;
    } else if (in.read("closePopup", a.name)) {
        a.kind = ButtonAction::Kind::ClosePopup;
    } else if (in.read("goTo", a.name)) {
        a.kind = ButtonAction::Kind::GoTo;
        // The default graph goes in first because the read below overwrites it only when "graph"
        // is present.
        a.graph = std::string(ButtonActions::kDefaultGraph);
        in.read("graph", a.graph);
    } else if (in.read("back", a.graph)) {
        // Here the field's value is the graph, not a name, so a.name stays as it was.
        a.kind = ButtonAction::Kind::Back;
    } else {
        in.fail("", "an action is one of \"event\", \"popup\", \"closePopup\", \"goTo\", \"back\"");
    }
    return a;
}

void readButton(Button& c, FieldReader& in) {
    graphicFields(in, c);
    bool interactable = true;
    in.read("interactable", interactable);
    c.setInteractable(interactable);
    readPart(in, "label", &Button::label);
    in.read("longPressDelay", c.longPressDelay);
    in.read("repeatInterval", c.repeatInterval);
    // Must follow the read of repeatInterval: with 0.5 there and no field of its own, the shortest
    // interval is also 0.5.
    c.shortestRepeatInterval = c.repeatInterval;
    in.read("shortestRepeatInterval", c.shortestRepeatInterval);
    in.read("repeatShrink", c.repeatShrink);
    c.clickAfterLongPress = false;
    in.read("clickAfterLongPress", c.clickAfterLongPress);
    in.read("clickSound", c.clickSound);
    std::vector<ButtonAction> actions;
    in.readList("onClick", actions, [](FieldReader& a, ButtonAction& out) { out = action(a); });
    // The actions live in a second component on the button's own object, added only when the list
    // has entries.
    if (!actions.empty()) in.object().addComponent<ButtonActions>().actions = std::move(actions);
}

void readToggle(Toggle& c, FieldReader& in) {
    graphicFields(in, c);
    bool interactable = true;
    in.read("interactable", interactable);
    c.setInteractable(interactable);
    bool on = false;
    in.read("isOn", on);
    c.setIsOn(on, false);
    readPart(in, "checkmark", &Toggle::checkmark);
    // The path is bound to startGroup after reading, so the group is not yet known while this
    // function runs.
    in.reference("group", &Toggle::startGroup);
}

void readToggleGroup(ToggleGroup& c, FieldReader& in) { in.read("allowSwitchOff", c.allowSwitchOff); }

void readProgress(ProgressIndicator& c, FieldReader& in) {
    graphicFields(in, c);
    // These defaults are applied through the setters even when the fields are absent, so an
    // indicator without them runs from 0 to 1 and stands at 0.
    float min = 0.0f, max = 1.0f, value = 0.0f;
    in.read("min", min);
    in.read("max", max);
    in.read("value", value);
    // The range is set before the value, so setValue() meets the limits from the fields and not
    // the ones the component started with.
    c.setMinValue(min);
    c.setMaxValue(max);
    c.setValue(value);
    if (std::string suffix; in.read("suffix", suffix)) c.setSuffix(std::move(suffix));
    readPart(in, "text", &ProgressIndicator::textTarget);
}

void readScrollArea(ScrollArea& c, FieldReader& in) {
    readPart(in, "content", &ScrollArea::content);
    c.vertical = true;
    in.read("vertical", c.vertical);
    c.horizontal = false;
    in.read("horizontal", c.horizontal);
    c.scrollingEnabled = true;
    in.read("scrolling", c.scrollingEnabled);
    in.read("wheelStep", c.wheelStep);
}

void readLayoutGroup(LayoutGroup& c, FieldReader& in) {
    // The enum exists only to check the text against the two allowed names; the component itself
    // keeps a single flag.
    enum class Direction { Vertical, Horizontal };
    Direction d = Direction::Vertical;
    in.readEnum("direction", d, {{"vertical", Direction::Vertical}, {"horizontal", Direction::Horizontal}});
    c.vertical = d == Direction::Vertical;
    in.read("spacing", c.spacing);
    in.read("paddingStart", c.paddingStart);
    in.read("paddingEnd", c.paddingEnd);
    in.read("fitContent", c.fitContent);
}

// A view comes to life hidden or shown as its fields say (it registers then).
void readView(View& c, FieldReader& in) {
    require(in, "category", c.category);
    in.read("name", c.viewName);
    in.read("hidden", c.hiddenAtStart);
    in.read("startDelay", c.startDelay);
    // A missing record leaves that animation as the component had it; a given one changes only
    // what it names, apart from the easing.
    in.readRecord("show", [&](FieldReader& a) { readAnimation(a, c.showAnimation); });
    in.readRecord("hide", [&](FieldReader& a) { readAnimation(a, c.hideAnimation); });
}

}  // namespace

// The readers are local to this file, so a new one takes effect only once it is paired with its
// kind here.
void registerWidgetComponents(engine::ComponentRegistry& kinds) {
    kinds.add<Image>("Image", readImage);
    kinds.add<Text>("Text", readText);
    kinds.add<Button>("Button", readButton);
    kinds.add<Toggle>("Toggle", readToggle);
    kinds.add<ToggleGroup>("ToggleGroup", readToggleGroup);
    kinds.add<ProgressIndicator>("ProgressIndicator", readProgress);
    kinds.add<ScrollArea>("ScrollArea", readScrollArea);
    kinds.add<Pager>("Pager");  // its pages are its children
    kinds.add<LayoutGroup>("LayoutGroup", readLayoutGroup);
    kinds.add<View>("View", readView);
}

}  // namespace ui
