// The interface of a running game: the game events, the messages, the views,
// the tweens, the navigation graphs, the canvases, and the pointers.
//
// One per scene, on its own persistent object, made on first use
// (UserInterface::get()); the front end tells it the screen size and feeds it
// pointers, and it lays every canvas out after the frame's updates (the front
// end may lay out again just before drawing). Headless, a test does the same:
// it presses a button by screen position and sees its click.
//
// Pointers: a press goes to the topmost widget that catches pointers under
// it (see PointerHandler for who receives it). A press that began over the
// interface must not reach the station: the input controller asks the free
// function isOverInterface(screenPoint) with the engine's screen point.
//
// Interface pixels have their origin at the top-left, y down (what a renderer
// draws in); the engine's screen points (engine/Input.h) count from the
// bottom-left, y up. The members below take interface pixels; readInput and
// the free isOverInterface take the engine's points and turn them over.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "ui/DrawList.h"
#include "ui/GameEvents.h"
#include "ui/Geometry.h"
#include "ui/Messages.h"
#include "ui/NavigationGraph.h"
#include "ui/Tween.h"
#include "ui/ViewRegistry.h"

namespace engine {
class InputState;
}

namespace ui {

class Canvas;
class Graphic;
class PointerHandler;
class Translator;

class UserInterface : public engine::Component {
public:
    // The interface of the running scene, or null when there is none yet.
    static UserInterface* instance();
    // The interface, made on first use (an Engine must be running).
    static UserInterface& get();

    GameEvents& events() { return events_; }
    Messages& messages() { return messages_; }
    ViewRegistry& views() { return views_; }
    Tweens& tweens() { return tweens_; }

    // The graph of that name, made (and attached) on first use.
    NavigationGraph& graph(std::string_view name);
    NavigationGraph* findGraph(std::string_view name) const;

    // The translator texts given as keys go through; null shows keys as they are.
    void setTranslator(const Translator* translator) { translator_ = translator; }
    const Translator* translator() const { return translator_; }
    // Translates every keyed text again (the language changed).
    void retranslate();

    // Canvases, lowest sortOrder first.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    Canvas* findCanvas(std::string_view name) const;

    // The screen the canvases are laid out for: the engine's screen
    // (engine/Screen.h) unless a front end or a test sets one.
    void setScreenSize(Vec2 size) {
        screen_ = size;
        screenSet_ = true;
    }
    Vec2 screenSize() const;
    // Lays every canvas out for the screen size.
    void layout();
    // Where nothing draws (the headless runner): the frame's layout is only
    // noted as due, and made when something reads it (DeferredLayout.h).
    // Switched off, a due layout is made at once.
    void setLayoutOnDemand(bool on);
    // Every canvas's drawing, in order, into one list (cleared first).
    void collect(DrawList& out) const;

    // Is the point (pixels) over a widget that catches pointers?
    bool isOverInterface(Vec2 point) const;
    // The topmost graphic catching pointers at the point, or null.
    Graphic* hitTest(Vec2 point) const;

    // Pointers from the front end (or a test), in pixels. A pointer id is the
    // input's own: -1 for the left mouse button, a finger's id for touches.
    // Returns whether the press began over the interface.
    bool pointerDown(int pointerId, Vec2 position);
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    // The platform took the pointer away (a cancelled touch): no click.
    void pointerCancel(int pointerId);
    // Where the last press began (interface pixels): the touch point a click effect plays at.
    Vec2 lastPressPosition() const { return lastPress_; }
    // The wheel over the point: +1 a notch up (content moves down).
    void scroll(Vec2 position, Vec2 amount);
    // A press moved this far (pixels) becomes a drag when something under it scrolls.
    float dragThreshold = 10.0f;

    // The engine's screen point as interface pixels (y turned over).
    Vec2 fromScreenPoint(Vec2 engineScreenPoint) const {
        return {engineScreenPoint.x, screenSize().y - engineScreenPoint.y};
    }
    // Feeds this frame's mouse (left button: pointer -1), fingers (their
    // ids) and wheel to the widgets, and takes the screen size from it.
    void readInput(const engine::InputState& input);
    // Reads the running engine's input at the start of every update (the
    // desktop game); off by default, so tests and tools feed pointers themselves.
    void setReadsEngineInput(bool on) { readsInput_ = on; }

    void onCreate() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override;
    std::string_view typeName() const override { return "UserInterface"; }

private:
    friend class Canvas;
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    struct Pointer {
        int id = 0;
        engine::ObjectRef pressObject;  // the handler's object, to know it still lives
        PointerHandler* press = nullptr;
        engine::ObjectRef dragObject;
        PointerHandler* drag = nullptr;
        Vec2 start{0.0f};
        Vec2 last{0.0f};
        bool dragging = false;
    };
    Pointer* pointer(int id);
    static PointerHandler* handlerFor(Graphic* hit, bool (PointerHandler::*takes)() const, engine::ObjectRef* object);

    GameEvents events_;
    Messages messages_;
    ViewRegistry views_;
    Tweens tweens_;
    std::vector<std::unique_ptr<NavigationGraph>> graphs_;
    std::vector<Canvas*> canvases_;
    const Translator* translator_ = nullptr;
    Vec2 screen_{720.0f, 1280.0f};
    bool screenSet_ = false;
    std::vector<Pointer> pointers_;
    bool readsInput_ = false;
    bool layoutOnDemand_ = false;
    Vec2 lastPress_{0.0f};
    Vec2 lastMouse_{0.0f};
};

// Is the engine's screen point (bottom-left origin, y up) over the
// interface? False without an interface. The input controller's question.
bool isOverInterface(Vec2 screenPoint);

}  // namespace ui
