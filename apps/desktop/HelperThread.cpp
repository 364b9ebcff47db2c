/*
 * Runs one job at a time on a second thread. call_ doubles as the busy flag: start sets it under
 * mutex_, loop clears it once the job has returned, and wait sleeps until it is null.
 */
#include "HelperThread.h"

namespace desktop {

HelperThread::HelperThread() : thread_([this] { loop(); }) {}

HelperThread::~HelperThread() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void HelperThread::start(void (*call)(void*), void* job) {
    wait();  // one piece at a time
    {
        std::lock_guard<std::mutex> lock(mutex_);
        call_ = call;
        job_ = job;
    }
    wake_.notify_one();
}

void HelperThread::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return call_ == nullptr; });
}

void HelperThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || call_ != nullptr; });
        if (call_ == nullptr) return;  // quitting with nothing left to do
        void (*call)(void*) = call_;
        void* job = job_;
        // Unlocked during the job, so the destructor can set quit_ meanwhile.
        lock.unlock();
        call(job);
        lock.lock();
        call_ = nullptr;
        job_ = nullptr;
        done_.notify_all();
    }
}

}  // namespace desktop
