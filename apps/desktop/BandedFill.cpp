/*
 * Clears and fills one picture, either whole on the calling thread or as two bands of rows at
 * once, timing each band. The timings nudge a split kept between calls, so the balance builds up
 * over successive frames.
 */
#include "BandedFill.h"

#include <algorithm>
#include <chrono>

#include "HelperThread.h"
#include "StationPainter.h"

namespace desktop {

namespace {
using Clock = std::chrono::steady_clock;

float secondsSince(Clock::time_point start) { return std::chrono::duration<float>(Clock::now() - start).count(); }
}  // namespace

void BandedFill::draw(const StationPainter& painter, std::uint32_t* pixels, int width, int height, int pitch,
                      SDL_Color floor, HelperThread* helper) {
    upper_.attach(pixels, width, height, pitch);
    // One row cannot be split: the clamp below needs height - 1 to be at least 1.
    if (!helper || height < 2) {
        upper_.clear(floor);
        painter.submit(upper_);
        return;
    }
    // Where the rows split moves each frame towards where both threads would
    // take as long, from their times a row in the last frame.
    const int split = std::clamp(static_cast<int>(split_ * static_cast<float>(height)), 1, height - 1);
    upper_.limitRows(0, split);
    lower_.attach(pixels, width, height, pitch);
    lower_.limitRows(split, height);
    float lowerSeconds = 0;
    auto lowerRows = [&] {
        const auto start = Clock::now();
        lower_.clear(floor);
        painter.submit(lower_);
        lowerSeconds = secondsSince(start);
    };
    // The lambda writes to locals by reference, so wait() has to come before lowerSeconds is read.
    helper->run(lowerRows);
    const auto start = Clock::now();
    upper_.clear(floor);
    painter.submit(upper_);
    const float upperSeconds = secondsSince(start);
    helper->wait();

    const float upperPerRow = upperSeconds / static_cast<float>(split);
    const float lowerPerRow = lowerSeconds / static_cast<float>(height - split);
    if (upperPerRow + lowerPerRow > 0) {
        // At split_ 0.5, if an upper row takes three times a lower one, even is 0.25 and split_
        // becomes 0.425.
        const float even = lowerPerRow / (upperPerRow + lowerPerRow);
        split_ = std::clamp(split_ + (even - split_) * 0.3f, 0.1f, 0.9f);
    }
}

}  // namespace desktop
