/*
 * Advances a coroutine one wait at a time and builds the conditions it waits on. A co_await stores
 * a condition in the promise; later steps poll it and resume the body once it holds. The time
 * waits read the current Engine's clock when they are created, so an engine must exist by then.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Accumulated float frame times land a hair short of round sums.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // Rethrowing sorts the exception by type. Once this returns, the coroutine goes to its final
    // suspend point, so step reports it as finished.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::error("Routine stopped by an exception of unknown type");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::step() {
    if (done()) return false;
    // A local copy: the routine may start others, and this object may move meanwhile.
    const auto handle = handle_;
    auto& waiting = handle.promise().waiting;
    if (waiting.ready) {
        if (!waiting.ready()) return true;
        // Cleared before resuming, because the body stores its next condition here during the
        // resume.
        waiting.ready = nullptr;
    }
    handle.resume();
    return !handle.done();
}

WaitCondition nextFrame() {
    // Constantly true, yet it still waits: a condition is first polled at the step after its
    // co_await.
    return WaitCondition{[] { return true; }};
}

WaitCondition waitSeconds(float gameSeconds) {
    const double due = Engine::current().clock().time + static_cast<double>(gameSeconds);
    return WaitCondition{[due] { return Engine::exists() && Engine::current().clock().time + kTimeEpsilon >= due; }};
}

WaitCondition waitSecondsRealtime(float realSeconds) {
    const double due = Engine::current().clock().realtimeSinceStartup + static_cast<double>(realSeconds);
    return WaitCondition{
        [due] { return Engine::exists() && Engine::current().clock().realtimeSinceStartup + kTimeEpsilon >= due; }};
}

WaitCondition waitUntil(std::function<bool()> condition) {
    if (!condition) return nextFrame();
    return WaitCondition{std::move(condition)};
}

}  // namespace engine
