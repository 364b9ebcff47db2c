// Routines: work that resumes on later frames, as C++20 coroutines.
//
//   engine::Routine Blink(Light& l) {
//       co_await engine::nextFrame();
//       co_await engine::waitSeconds(2.0f);          // game time
//       co_await engine::waitSecondsRealtime(1.0f);  // real time
//       co_await engine::waitUntil([&] { return l.ready(); });
//       co_await operation;                          // an AsyncOperation
//   }
//   component.startRoutine(Blink(light));
//
// Routines are resumed once per frame after the updates; a routine whose owner
// is destroyed is dropped.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

// Something that finishes on a later frame (a web request, a scene load).
class AsyncOperation {
public:
    bool isDone() const { return state_->done; }
    float progress() const { return state_->progress; }
    void setProgress(float p) { state_->progress = p; }
    void complete() {
        state_->done = true;
        state_->progress = 1.0f;
    }

private:
    struct State {
        bool done = false;
        float progress = 0.0f;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// What a routine waits on: resumes once ready() is true at a frame's routine step.
struct WaitCondition {
    std::function<bool()> ready;
};

class Routine {
public:
    struct promise_type {
        WaitCondition waiting;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // co_await on a WaitCondition or an AsyncOperation.
        struct Awaiter {
            promise_type* promise;
            WaitCondition condition;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type>) noexcept {
                promise->waiting = std::move(condition);
            }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitCondition c) { return Awaiter{this, std::move(c)}; }
        Awaiter await_transform(AsyncOperation op) {
            return Awaiter{this, WaitCondition{[op] { return op.isDone(); }}};
        }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    // Resumes the routine when what it waits on is ready; true while it still runs.
    bool step();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

WaitCondition nextFrame();
WaitCondition waitSeconds(float gameSeconds);
WaitCondition waitSecondsRealtime(float realSeconds);
WaitCondition waitUntil(std::function<bool()> condition);

}  // namespace engine
