// One more thread for the drawn frame, where the machine has a second core:
// it runs one piece of the frame's work while the caller does another (the
// nearer half of the station's solids while the caller tessellates the rest,
// the lower rows of the picture while the caller fills the upper ones), and
// waits, asleep, between pieces. Starting a piece allocates nothing.
//
//   helper.run(job);   // job() begins on the helper thread
//   ...                // the caller's own share
//   helper.wait();     // job() is done; job must outlive this
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace desktop {

class HelperThread {
public:
    HelperThread();
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // A helper when the machine has at least two cores, else none.
    static bool worthIt() { return std::thread::hardware_concurrency() >= 2; }

    template <class Job>
    void run(Job& job) {
        start([](void* j) { (*static_cast<Job*>(j))(); }, &job);
    }
    void wait();

private:
    void start(void (*call)(void*), void* job);
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    void (*call_)(void*) = nullptr;  // the piece of work, while there is one
    void* job_ = nullptr;
    bool quit_ = false;
    std::thread thread_;  // last: started once everything it uses is made
};

}  // namespace desktop
