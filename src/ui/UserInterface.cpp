/*
 * Keeps the interface's canvases, pointers, graphs and tweens and drives them once a frame. update
 * turns mouse and touch input into pointer calls and then steps the tweens; lateUpdate lays the
 * canvases out, or only marks the layout as due, to be done when it is first needed. canvases_ is
 * kept in the order of sortOrder: collect walks it forwards and hitTest backwards, so what is
 * drawn last is hit first. A press picks the handlers that the later moves and the release of that
 * pointer go to.
 */
#include "ui/UserInterface.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/PointerHandler.h"
#include "ui/Text.h"

namespace ui {
namespace {
UserInterface* gInstance = nullptr;
}

// An object marked as destroyed may not have had its onDestroy yet; it counts as gone already.
UserInterface* UserInterface::instance() {
    if (gInstance && gInstance->sceneObject().destroyed()) return nullptr;
    return gInstance;
}

UserInterface& UserInterface::get() {
    if (auto* ui = instance()) return *ui;
    auto& object = engine::createObject("UserInterface");
    object.setDontDestroyOnLoad(true);
    return object.addComponent<UserInterface>();
}

void UserInterface::onCreate() {
    if (!gInstance || gInstance->sceneObject().destroyed()) gInstance = this;
}

// Clears only its own marks: if a new interface took over after this one was destroyed, gInstance
// names the new one and must stay. A dueLayout left behind would point to a dead object.
void UserInterface::onDestroy() {
    if (gInstance == this) gInstance = nullptr;
    if (detail::dueLayout == this) detail::dueLayout = nullptr;
}

void detail::runDueLayout() {
    if (UserInterface* due = dueLayout) due->layout();
}

void UserInterface::setLayoutOnDemand(bool on) {
    layoutOnDemand_ = on;
    if (!on) settleLayout();
}

NavigationGraph& UserInterface::graph(std::string_view name) {
    if (auto* g = findGraph(name)) return *g;
    graphs_.push_back(std::make_unique<NavigationGraph>(std::string(name)));
    graphs_.back()->attach(events_, views_);
    return *graphs_.back();
}

NavigationGraph* UserInterface::findGraph(std::string_view name) const {
    for (const auto& g : graphs_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void UserInterface::retranslate() {
    for (Canvas* c : canvases_)
        for (Text* t : c->sceneObject().getComponentsInChildren<Text>(true)) t->retranslate(translator_);
}

Canvas* UserInterface::findCanvas(std::string_view name) const {
    for (Canvas* c : canvases_)
        if (c->sceneObject().name() == name) return c;
    return nullptr;
}

// Adding a canvas twice does nothing. The stable sort keeps canvases of equal sortOrder as they
// were added: a new 0 joining 0 and 10 lands between them, drawn over the old 0. A sortOrder
// changed later takes effect only when another canvas is added.
void UserInterface::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvases_.push_back(&canvas);
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

void UserInterface::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

Vec2 UserInterface::screenSize() const {
    if (screenSet_ || !engine::Engine::exists()) return screen_;
    return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

void UserInterface::layout() {
    // Cleared before the work, so a runDueLayout during the pass finds nothing to do.
    if (detail::dueLayout == this) detail::dueLayout = nullptr;
    const Vec2 screen = screenSize();
    for (Canvas* c : canvases_) c->layout(screen);
}

void UserInterface::collect(DrawList& out) const {
    settleLayout();
    out.clear();
    for (const Canvas* c : canvases_) c->collect(out);
    out.screenSize = screenSize();
}

Graphic* UserInterface::hitTest(Vec2 point) const {
    settleLayout();
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
        if (Graphic* g = (*it)->hitTest(point)) return g;
    return nullptr;
}

bool UserInterface::isOverInterface(Vec2 point) const { return hitTest(point) != nullptr; }

bool isOverInterface(Vec2 screenPoint) {
    const UserInterface* ui = UserInterface::instance();
    return ui && ui->isOverInterface(ui->fromScreenPoint(screenPoint));
}

// Finds the nearest handler that takes this kind of event, from the graphic hit up through its
// parents. The canvas object is the last one asked, since the break comes after its components.
// object is written only on success.
PointerHandler* UserInterface::handlerFor(Graphic* hit, bool (PointerHandler::*takes)() const,
                                          engine::ObjectRef* object) {
    if (!hit) return nullptr;
    for (engine::SceneObject* o = &hit->sceneObject(); o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (h->*takes)()) {
                *object = o->ref();
                return h;
            }
        }
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

UserInterface::Pointer* UserInterface::pointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Press and drag are looked up apart and may go to different widgets, such as a button and the
// list around it. A second press of the same id without a release starts afresh. The result is
// true for anything hit, handler or not.
bool UserInterface::pointerDown(int pointerId, Vec2 position) {
    lastPress_ = position;
    Graphic* hit = hitTest(position);
    Pointer* p = pointer(pointerId);
    if (!p) {
        pointers_.push_back({});
        p = &pointers_.back();
    }
    *p = Pointer{};
    p->id = pointerId;
    p->start = p->last = position;
    p->press = handlerFor(hit, &PointerHandler::takesPress, &p->pressObject);
    p->drag = handlerFor(hit, &PointerHandler::takesDrag, &p->dragObject);
    if (p->press) p->press->pointerDown({pointerId, position, position, Vec2{0.0f}});
    return hit != nullptr;
}

void UserInterface::pointerMove(int pointerId, Vec2 position) {
    Pointer* p = pointer(pointerId);
    if (!p) return;
    const PointerEvent e{pointerId, position, p->start, position - p->last};
    p->last = position;
    // The object the drag belongs to is gone, so its handler pointer must not be used.
    if (!p->dragObject) p->drag = nullptr;
    if (!p->dragging && p->drag) {
        const Vec2 moved = position - p->start;
        // Squares are compared, which saves the root: a move of (6, 8) gives 100 and starts a drag
        // when the threshold is 10 or less.
        if (moved.x * moved.x + moved.y * moved.y >= dragThreshold * dragThreshold) {
            p->dragging = true;
            // The press turns into a scroll: the widget pressed lets go without a click.
            if (p->press && p->pressObject) p->press->pointerUp(e, false);
            p->press = nullptr;
            p->drag->beginDrag(e);
            // The first step of the drag covers the whole way from the press.
            PointerEvent first = e;
            first.delta = position - p->start;
            p->drag->drag(first);
            // The step just sent includes this move; going on would send it twice.
            return;
        }
    }
    if (p->dragging && p->drag) p->drag->drag(e);
}

void UserInterface::pointerUp(int pointerId, Vec2 position) {
    Pointer* p = pointer(pointerId);
    if (!p) return;
    const PointerEvent e{pointerId, position, p->start, position - p->last};
    // Copied and erased before any handler is called: a handler that presses or releases pointers
    // changes pointers_ and would leave p dangling.
    Pointer done = *p;
    std::erase_if(pointers_, [&](const Pointer& q) { return q.id == pointerId; });
    if (done.dragging) {
        if (done.drag && done.dragObject) done.drag->endDrag(e);
        return;
    }
    if (!done.press || !done.pressObject) return;
    // A click when released over the widget pressed (or anything inside it).
    engine::ObjectRef over;
    // pointerUp is called wherever the release happens; the handler found under it only decides
    // whether it counts as a click.
    PointerHandler* under = handlerFor(hitTest(position), &PointerHandler::takesPress, &over);
    done.press->pointerUp(e, under == done.press);
}

void UserInterface::pointerCancel(int pointerId) {
    Pointer* p = pointer(pointerId);
    if (!p) return;
    const PointerEvent e{pointerId, p->last, p->start, Vec2{0.0f}};
    Pointer done = *p;
    std::erase_if(pointers_, [&](const Pointer& q) { return q.id == pointerId; });
    if (done.dragging && done.drag && done.dragObject) done.drag->endDrag(e);
    if (!done.dragging && done.press && done.pressObject) done.press->pointerUp(e, false);
}

void UserInterface::scroll(Vec2 position, Vec2 amount) {
    engine::ObjectRef object;
    if (PointerHandler* h = handlerFor(hitTest(position), &PointerHandler::takesScroll, &object)) h->scroll(amount);
}

void UserInterface::readInput(const engine::InputState& input) {
    setScreenSize({static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())});
    if (input.mousePresent()) {
        const Vec2 at = fromScreenPoint(input.mousePosition());
        // The mouse is pointer -1. Press, move and release are handled in this order, so a button
        // pressed and released within one frame still gives a whole click.
        if (input.mouseButtonPressed(0)) pointerDown(-1, at);
        if (at != lastMouse_) pointerMove(-1, at);
        if (input.mouseButtonReleased(0)) pointerUp(-1, at);
        if (const Vec2 wheel = input.wheelNotches(); wheel != Vec2{0.0f}) scroll(at, wheel);
        lastMouse_ = at;
    }
    for (const engine::Touch& t : input.touches()) {
        const Vec2 at = fromScreenPoint(t.position);
        switch (t.phase) {
            case engine::TouchPhase::Began:
                pointerDown(t.fingerId, at);
                break;
            case engine::TouchPhase::Moved:
                pointerMove(t.fingerId, at);
                break;
            case engine::TouchPhase::Stationary:
                break;
            case engine::TouchPhase::Ended:
                pointerUp(t.fingerId, at);
                break;
            case engine::TouchPhase::Canceled:
                pointerCancel(t.fingerId);
                break;
        }
    }
}

void UserInterface::update() {
    if (readsInput_ && engine::Engine::exists()) readInput(engine::InputState::current());
    // After the input, so a sequence started by a click moves in the same frame.
    tweens_.step(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
}

void UserInterface::lateUpdate() {
    if (layoutOnDemand_)
        detail::dueLayout = this;
    else
        layout();
}

}  // namespace ui
