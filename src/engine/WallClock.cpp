/*
 * Supplies calendar time from the running engine's clock or, with no engine, straight from the
 * system, and converts it to Unix counts.
 */
#include "engine/WallClock.h"

#include "engine/Engine.h"

namespace engine {

namespace {
class SystemWallClock final : public WallClock {
public:
    TimePoint read() const override { return std::chrono::system_clock::now(); }
};
}  // namespace

std::shared_ptr<const WallClock> WallClock::system() {
    // Built on first use and shared by all callers afterwards.
    static const auto clock = std::make_shared<const SystemWallClock>();
    return clock;
}

WallClock::TimePoint WallClock::now() {
    // Existence is tested first so that time can be read before an engine starts or after it ends.
    if (Engine::exists()) return Engine::current().wallClock().read();
    return std::chrono::system_clock::now();
}

std::int64_t WallClock::unixSeconds() {
    // The cast drops the fraction: 1.999 s after the epoch gives 1.
    return std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
}

std::int64_t WallClock::unixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
}

}  // namespace engine
