/*
 * Plays timelines of steps that change objects, feed a setter or run callbacks. Tweens makes the
 * steps and owns the running sequences; its step() hands each one the frame's time through
 * advance(), which uses up the delay, splits the time into loops and calls evaluate() for each.
 * evaluate() walks the steps in the order they were added, lets begin() read a step's start value
 * once, and has apply() write the eased value. Callbacks run in the middle of that walk and may
 * pause or kill their own sequence, so the playing, killed and finished flags are tested again
 * after them.
 */
#include "ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/View.h"

namespace ui {

// ---- Easing ----

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas with the same curvature, each shifted to its own centre and raised so that its
// top or its landing meets 1. For t = 0.5 the second one applies: t becomes 0.5 - 0.5455 =
// -0.0455, and 7.5625 * 0.00207 + 0.75 gives about 0.766.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct EaseName {
    std::string_view name;
    Ease ease;
};
constexpr EaseName kEaseNames[] = {
    {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"OutBounce", Ease::OutBounce}, {"OutElastic", Ease::OutElastic},
};
}  // namespace

// The ends are returned before any formula runs, because not every curve meets them by itself:
// OutElastic would give about 1.0005 at t = 1. Between the ends the result may leave [0, 1], as
// with InBack at 0.5, which gives about -0.088, so users of the result must accept overshoot.
float ease(Ease kind, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (kind) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InBack:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) + 2.0f) / 2.0f;
        }
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    }
    return t;
}

// Names must match exactly, case included. On an unknown name out keeps the value it had, so a
// caller can set a default beforehand.
bool easeByName(std::string_view name, Ease& out) {
    for (const auto& e : kEaseNames) {
        if (e.name == name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

// ---- Steps on objects ----

namespace {

glm::vec3 readPosition(engine::SceneObject& o) {
    if (auto* r = o.getComponent<RectTransform>()) return {r->anchoredPosition.x, r->anchoredPosition.y, 0.0f};
    return o.transform().localPosition;
}

void writePosition(engine::SceneObject& o, glm::vec3 p) {
    if (auto* r = o.getComponent<RectTransform>())
        r->anchoredPosition = {p.x, p.y};
    else
        o.transform().localPosition = p;
}

// Upwards on screen for widgets (y down), along +y for other objects.
float upSign(engine::SceneObject& o) { return o.getComponent<RectTransform>() ? -1.0f : 1.0f; }

// A View takes precedence over graphics here and in writeAlpha, so both work on the same value.
// Without a View the start comes from one Graphic while writeAlpha sets all those on the object;
// with neither, it is 1.
float readAlpha(engine::SceneObject& o) {
    if (auto* v = o.getComponent<View>()) return v->fade();
    if (auto* g = o.getComponent<Graphic>()) return g->color.a;
    return 1.0f;
}

void writeAlpha(engine::SceneObject& o, float a) {
    if (auto* v = o.getComponent<View>()) {
        v->setFade(a);
        return;
    }
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = a;
}

}  // namespace

void Sequence::begin(TweenStep& s) {
    engine::SceneObject* o = s.target.get();
    if (!o) return;
    using P = TweenStep::Property;
    switch (s.property) {
        case P::Position:
        case P::PositionX:
        case P::PositionY:
            // The whole position is read even for a one-axis step; apply() then uses just the
            // component it needs.
            s.from = readPosition(*o);
            break;
        case P::Scale:
            s.from = o->transform().localScale;
            break;
        case P::RotationZ:
            // The angle comes back between -180 and 180 degrees: an object turned to 270 starts
            // from -90, so a step to 360 covers 450 degrees.
            s.from = {0.0f, 0.0f, glm::degrees(glm::eulerAngles(o->transform().localRotation).z)};
            break;
        case P::Fade:
            s.from = {readAlpha(*o), 0.0f, 0.0f};
            break;
        case P::Value:
        case P::Callback:
            break;
    }
}

void Sequence::apply(TweenStep& s, float fraction) {
    using P = TweenStep::Property;
    const float k = ease(s.easing, fraction);
    // Handled before the target is looked up, since a value step made by Tweens::value has no
    // object and would be skipped as if its object were gone.
    if (s.property == P::Value) {
        if (s.setter) s.setter(s.from.x + (s.to.x - s.from.x) * k);
        return;
    }
    engine::SceneObject* o = s.target.get();
    if (!o) return;
    const glm::vec3 v = s.from + (s.to - s.from) * k;
    switch (s.property) {
        case P::Position: {
            glm::vec3 p = v;
            // The hops follow the raw fraction, not the eased one. With two jumps the tops are at
            // fractions 0.25 and 0.75 and the object touches the path at 0.5. The last moment is
            // left out because sin of a multiple of pi is not exactly 0 in floats, and the landing
            // would be slightly off.
            if (s.jumps > 0 && fraction < 1.0f)
                p.y += upSign(*o) * s.jumpHeight * std::abs(std::sin(kPi * s.jumps * fraction));
            writePosition(*o, p);
            break;
        }
        case P::PositionX: {
            // The current position is read again on each call so that only x changes; a step
            // moving y at the same time keeps its effect. PositionY does the same the other way
            // round.
            glm::vec3 p = readPosition(*o);
            p.x = v.x;
            writePosition(*o, p);
            break;
        }
        case P::PositionY: {
            glm::vec3 p = readPosition(*o);
            p.y = v.y;
            writePosition(*o, p);
            break;
        }
        case P::Scale:
            o->transform().localScale = v;
            break;
        case P::RotationZ:
            // Replaces the whole rotation, so a tilt about x or y is lost.
            o->transform().localRotation = glm::angleAxis(glm::radians(v.z), glm::vec3(0.0f, 0.0f, 1.0f));
            break;
        case P::Fade:
            writeAlpha(*o, v.x);
            break;
        case P::Value:
        case P::Callback:
            break;
    }
}

// ---- Sequence ----

Sequence& Sequence::append(TweenStep step) { return insert(end_, std::move(step)); }

// Negative times count as 0. The append point only moves forward: with end_ at 2, a one-second
// step inserted at 0.5 leaves it at 2, while one inserted at 4 moves it to 5.
Sequence& Sequence::insert(float at, TweenStep step) {
    step.start = std::max(0.0f, at);
    step.duration = std::max(0.0f, step.duration);
    end_ = std::max(end_, step.start + step.duration);
    length_ = std::max(length_, end_);
    steps_.push_back(std::move(step));
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    end_ += std::max(0.0f, seconds);
    length_ = std::max(length_, end_);
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) { return insertCallback(end_, std::move(callback)); }

// A callback has no length and leaves end_ alone, so it can stretch the timeline without moving
// the next append. With end_ at 1, a callback at 5 makes length_ 5, yet the next appended step
// still starts at 1.
Sequence& Sequence::insertCallback(float at, std::function<void()> callback) {
    TweenStep s;
    s.property = TweenStep::Property::Callback;
    s.callback = std::move(callback);
    s.start = std::max(0.0f, at);
    length_ = std::max(length_, s.start);
    steps_.push_back(std::move(s));
    return *this;
}

Sequence& Sequence::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::setLoops(int loops, LoopType type) {
    // A negative count becomes -1, which advance() never counts as reached; 0 becomes one pass.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Sequence& Sequence::setUnscaledTime(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Sequence& Sequence::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

// The time t runs from 0 to length_ in either direction; backwards turns it into a place on the
// timeline. With a length of 3, a callback at 1 is reached at t = 1 forwards and at t = 2
// backwards.
void Sequence::evaluate(float t, bool backwards) {
    const float at = backwards ? length_ - t : t;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        TweenStep& s = steps_[i];
        if (s.property == TweenStep::Property::Callback) {
            const bool reached = backwards ? at <= s.start : at >= s.start;
            if (!s.fired && reached) {
                // Marked before the call, so a callback that calls complete() does not run itself
                // a second time.
                s.fired = true;
                if (s.callback) s.callback();
                // The callback may pause or kill this sequence: the rest waits.
                if (!playing_ || killed_) return;
            }
            continue;
        }
        // Nothing clears begun between loops, so the start value read in the first pass serves for
        // later ones. From then on a step is also applied ahead of its start, with fraction 0.
        if (!s.begun) {
            if (at < s.start) continue;
            begin(s);
            s.begun = true;
        }
        const float f = s.duration > 0.0f ? std::clamp((at - s.start) / s.duration, 0.0f, 1.0f) : 1.0f;
        apply(s, f);
    }
}

void Sequence::advance(float dt) {
    if (!isPlaying()) return;
    if (delay_ > 0.0f) {
        if (dt < delay_) {
            delay_ -= dt;
            return;
        }
        // Time beyond the delay goes to the timeline: with 0.1 left and dt = 0.25, it advances by
        // 0.15.
        dt -= delay_;
        delay_ = 0.0f;
    }
    elapsed_ += dt;
    for (;;) {
        const bool backwards = loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1;
        // Stopping at length_ lets each pass reach its end, with its last values and callbacks,
        // before the next one starts. With a length of 1 and elapsed_ at 2.5, an endless sequence
        // is evaluated at 1, again at 1, then at 0.5.
        evaluate(std::min(elapsed_, length_), backwards);
        // If a callback paused the sequence, elapsed_ and the fired marks stay as they are, so the
        // next advance after play() picks up the callbacks that still wait.
        if (!isPlaying() || elapsed_ < length_) return;
        ++loopsDone_;
        if (loops_ >= 0 && loopsDone_ >= loops_) {
            finished_ = true;
            if (onComplete_) onComplete_();
            return;
        }
        elapsed_ -= length_;
        for (auto& s : steps_) s.fired = false;
        // An empty timeline loops once a frame at most.
        if (length_ <= 0.0f) return;
    }
}

// Finishes the current pass and drops further loops. In a backward Yoyo pass the end is time 0, so
// the steps land on their start values.
void Sequence::complete() {
    if (!isActive()) return;
    delay_ = 0.0f;
    const bool backwards = loopType_ == LoopType::Yoyo && loopsDone_ % 2 == 1;
    // A paused sequence has to count as playing here, or evaluate() would return after its first
    // callback.
    playing_ = true;
    evaluate(length_, backwards);
    // Set before onComplete_ runs, so calling complete() from that handler returns at once.
    finished_ = true;
    if (onComplete_) onComplete_();
}

// ---- Tweens ----

std::shared_ptr<Sequence> Tweens::sequence() {
    auto s = std::make_shared<Sequence>();
    (stepping_ ? added_ : running_).push_back(s);
    return s;
}

// Ended sequences are removed only after the walk, which keeps the indexes valid while callbacks
// kill sequences. The waiting ones join last and so get no part of this frame's dt.
void Tweens::step(float dt, float unscaledDt) {
    stepping_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        Sequence& s = *running_[i];
        s.advance(s.unscaled() ? unscaledDt : dt);
    }
    stepping_ = false;
    std::erase_if(running_, [](const std::shared_ptr<Sequence>& s) { return !s->isActive(); });
    for (auto& s : added_) running_.push_back(std::move(s));
    added_.clear();
}

// Sets flags without touching the lists, so a callback may call it during step(). A match kills
// the whole sequence, including its steps on other objects.
void Tweens::killTweensOf(const engine::SceneObject& object) {
    const engine::ObjectRef ref = object.ref();
    for (auto* list : {&running_, &added_})
        for (auto& s : *list)
            for (const auto& step : s->steps_)
                if (step.target == ref) s->kill();
}

std::size_t Tweens::activeCount() const {
    std::size_t n = 0;
    for (const auto& s : running_) n += s->isActive() ? 1 : 0;
    for (const auto& s : added_) n += s->isActive() ? 1 : 0;
    return n;
}

namespace {
TweenStep makeStep(TweenStep::Property p, const engine::SceneObject& o, glm::vec3 to, float duration, Ease e) {
    TweenStep s;
    s.property = p;
    s.target = o.ref();
    s.to = to;
    s.duration = duration;
    s.easing = e;
    return s;
}
}  // namespace

TweenStep Tweens::move(const engine::SceneObject& o, glm::vec3 to, float duration, Ease e) {
    return makeStep(TweenStep::Property::Position, o, to, duration, e);
}
TweenStep Tweens::moveX(const engine::SceneObject& o, float x, float duration, Ease e) {
    return makeStep(TweenStep::Property::PositionX, o, {x, 0.0f, 0.0f}, duration, e);
}
TweenStep Tweens::moveY(const engine::SceneObject& o, float y, float duration, Ease e) {
    return makeStep(TweenStep::Property::PositionY, o, {0.0f, y, 0.0f}, duration, e);
}
TweenStep Tweens::jump(const engine::SceneObject& o, glm::vec3 to, float height, int jumps, float duration) {
    // Linear keeps the speed along the path even, so the hops, which are spaced evenly in time,
    // are equally long too.
    TweenStep s = makeStep(TweenStep::Property::Position, o, to, duration, Ease::Linear);
    s.jumpHeight = height;
    s.jumps = std::max(1, jumps);
    return s;
}
TweenStep Tweens::scale(const engine::SceneObject& o, glm::vec3 to, float duration, Ease e) {
    return makeStep(TweenStep::Property::Scale, o, to, duration, e);
}
TweenStep Tweens::rotateZ(const engine::SceneObject& o, float degrees, float duration, Ease e) {
    return makeStep(TweenStep::Property::RotationZ, o, {0.0f, 0.0f, degrees}, duration, e);
}
TweenStep Tweens::fade(const engine::SceneObject& o, float alpha, float duration, Ease e) {
    return makeStep(TweenStep::Property::Fade, o, {alpha, 0.0f, 0.0f}, duration, e);
}
TweenStep Tweens::value(float from, float to, float duration, std::function<void(float)> setter, Ease e) {
    TweenStep s;
    s.property = TweenStep::Property::Value;
    // Set here because begin() reads nothing for a value step.
    s.from = {from, 0.0f, 0.0f};
    s.to = {to, 0.0f, 0.0f};
    s.duration = duration;
    s.easing = e;
    s.setter = std::move(setter);
    return s;
}

}  // namespace ui
