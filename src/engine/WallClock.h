// Wall-clock time, kept apart from game time (Time.h: scaled, paused with the
// time scale, advanced by frames). The wall clock is what the calendar says:
// the Unix times stamped on the save, the time of leaving and coming back,
// the analytics lines and the file names of damaged saves. Every reader asks
// WallClock::now(), which answers the running engine's clock; the front end
// may give the engine another one (EngineSettings::wallClock), as the tests
// give a ManualWallClock they move by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~WallClock() = default;
    virtual TimePoint read() const = 0;

    // The running engine's clock; the system's when no engine runs.
    static TimePoint now();
    static std::int64_t unixSeconds();
    static std::int64_t unixMilliseconds();

    // The system's clock.
    static std::shared_ptr<const WallClock> system();
};

// A clock that stands still until it is set or moved.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(std::int64_t unixSeconds = 0) { setUnixSeconds(unixSeconds); }
    TimePoint read() const override { return now_; }
    void set(TimePoint t) { now_ = t; }
    void setUnixSeconds(std::int64_t seconds) { now_ = TimePoint(std::chrono::seconds(seconds)); }
    void advance(std::chrono::milliseconds by) { now_ += by; }

private:
    TimePoint now_;
};

}  // namespace engine
