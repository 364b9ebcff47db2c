// Tweens: timed sequences of moves, jumps, scales, rotations, fades, custom
// values, pauses and callbacks, with delays and loops.
//
//   auto s = ui.tweens().sequence();
//   s->appendInterval(1.0f).appendCallback([&] { badge.setActive(true); })
//     .append(Tweens::moveX(badge, 0.0f, 0.5f));
//
// A sequence is a timeline: append puts a step after the last one, insert at
// a time of its own. A tweened step takes its start value when it begins (so
// "slide to x = 0" starts from wherever the object is) and reaches its end
// value exactly at its end time; a callback runs in the frame whose time
// reaches it. Loops restart the timeline (or play it backwards and forwards);
// -1 loops forever. Steps whose object is gone are skipped. Sequences are
// made (which allocates) and then played, which allocates nothing. The
// handle may be kept after the sequence ended: it then stays inactive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/SceneObject.h"
#include "ui/Geometry.h"

namespace ui {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic,
};

// The eased fraction of t in [0, 1]; 0 at 0 and 1 at 1 for every ease.
float ease(Ease kind, float t);
// "OutBack" -> Ease::OutBack; false for an unknown name.
bool easeByName(std::string_view name, Ease& out);

enum class LoopType : std::uint8_t { Restart, Yoyo };

// One tweened property of one object.
struct TweenStep {
    enum class Property : std::uint8_t { Position, PositionX, PositionY, Scale, RotationZ, Fade, Value, Callback };
    Property property = Property::Value;
    engine::ObjectRef target;
    glm::vec3 to{0.0f};
    glm::vec3 from{0.0f};  // taken when the step begins
    float duration = 0.0f;
    Ease easing = Ease::OutQuad;
    float jumpHeight = 0.0f;  // moves: hops of this height (upwards)
    int jumps = 0;
    std::function<void(float)> setter;  // Value: called with the eased value
    std::function<void()> callback;     // Callback

    // Filled by the sequence.
    float start = 0.0f;
    bool begun = false;
    bool fired = false;
};

class Sequence {
public:
    Sequence& append(TweenStep step);
    Sequence& insert(float at, TweenStep step);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float at, std::function<void()> callback);

    // Waits this long before the timeline starts (once, not per loop).
    Sequence& setDelay(float seconds);
    Sequence& setLoops(int loops, LoopType type = LoopType::Restart);
    // Real time instead of game time (keeps playing while the game is paused).
    Sequence& setUnscaledTime(bool unscaled);
    Sequence& onComplete(std::function<void()> callback);

    void pause() { playing_ = false; }
    void play() { playing_ = true; }
    // Stops it for good; it is dropped at the next step of the tweens.
    void kill() { killed_ = true; }
    // Jumps to the end (every step at its end value, callbacks run) and stops.
    void complete();

    bool isPlaying() const { return playing_ && !killed_ && !finished_; }
    bool isActive() const { return !killed_ && !finished_; }
    float duration() const { return length_; }
    // Time into the current loop.
    float elapsed() const { return elapsed_; }
    int completedLoops() const { return loopsDone_; }

    // Advances by dt seconds (the tweens call it).
    void advance(float dt);
    bool unscaled() const { return unscaled_; }

private:
    friend class Tweens;
    void evaluate(float t, bool backwards);
    static void apply(TweenStep& s, float fraction);
    static void begin(TweenStep& s);

    std::vector<TweenStep> steps_;
    std::function<void()> onComplete_;
    float length_ = 0.0f;
    float end_ = 0.0f;  // where the next append goes
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    int loops_ = 1;
    int loopsDone_ = 0;
    LoopType loopType_ = LoopType::Restart;
    bool unscaled_ = false;
    bool playing_ = true;
    bool killed_ = false;
    bool finished_ = false;
};

// Every running sequence; the interface steps them once a frame.
class Tweens {
public:
    // A new sequence, playing from the next step.
    std::shared_ptr<Sequence> sequence();
    void step(float dt, float unscaledDt);
    // Kills every sequence with a step on that object.
    void killTweensOf(const engine::SceneObject& object);
    std::size_t activeCount() const;
    void clear() { running_.clear(); }

    // Steps for the usual properties. Positions are anchored positions for
    // widgets (y down, so a hop goes to smaller y) and local positions for
    // other objects (y up).
    static TweenStep move(const engine::SceneObject& o, glm::vec3 to, float duration, Ease e = Ease::OutQuad);
    static TweenStep moveX(const engine::SceneObject& o, float x, float duration, Ease e = Ease::OutQuad);
    static TweenStep moveY(const engine::SceneObject& o, float y, float duration, Ease e = Ease::OutQuad);
    static TweenStep jump(const engine::SceneObject& o, glm::vec3 to, float height, int jumps, float duration);
    static TweenStep scale(const engine::SceneObject& o, glm::vec3 to, float duration, Ease e = Ease::OutQuad);
    static TweenStep rotateZ(const engine::SceneObject& o, float degrees, float duration, Ease e = Ease::OutQuad);
    // The object's view (or, without one, its graphics) to this opacity.
    static TweenStep fade(const engine::SceneObject& o, float alpha, float duration, Ease e = Ease::Linear);
    static TweenStep value(float from, float to, float duration, std::function<void(float)> setter,
                           Ease e = Ease::Linear);

private:
    std::vector<std::shared_ptr<Sequence>> running_;
    std::vector<std::shared_ptr<Sequence>> added_;  // made during a step: they join after it
    bool stepping_ = false;
};

}  // namespace ui
