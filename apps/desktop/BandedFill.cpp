/*
 * Chooses for each frame how much of the station to fill again, then fills it in one or two bands
 * of rows. draw marks the painter's damage on the tiles, picks a Way from the marked share and
 * from whether the kept picture is still current, and has drawRows fill each band before its rows
 * are copied out. The two threads share the painter, the marks and the target, but each has its
 * own raster and its own rows.
 */
#include "BandedFill.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "HelperThread.h"
#include "StationPainter.h"

namespace desktop {

namespace {
using Clock = std::chrono::steady_clock;

float secondsSince(Clock::time_point start) { return std::chrono::duration<float>(Clock::now() - start).count(); }

}  // namespace

void BandedFill::drawRows(const StationPainter& painter, SoftwareRaster& raster, int from, int to, SDL_Color floor,
                          Way way) const {
    raster.limitRows(from, to);
    if (way == Way::Tiles && !dirty_.any()) return;
    if (way != Way::Tiles) {
        raster.clear(floor);
        painter.submit(raster);
        return;
    }
    // A tile may straddle the row where the bands meet, so its rectangle is cut to this band;
    // otherwise one thread would clear rows the other is filling.
    dirty_.forEachMarked(0, from, keptWidth_, to, [&](const DirtyTiles::Rect& tiles) {
        raster.clip(tiles.left, std::max(tiles.top, from), tiles.right, std::min(tiles.bottom, to));
        raster.clear(floor);
    });
    painter.submit(raster, dirty_, from, to);
}

void BandedFill::draw(const StationPainter& painter, std::uint32_t* pixels, int width, int height, int pitch,
                      SDL_Color floor, HelperThread* helper) {
    // Rows are stepped in whole 32-bit pixels, so the pitch must be a multiple of 4 and hold a
    // full row.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4 || pitch % 4 != 0) return;
    // A new size voids the kept picture: keptFrame_ 0 rules out Way::Tiles until it has been
    // filled whole again.
    if (width != keptWidth_ || height != keptHeight_) {
        kept_.assign(static_cast<std::size_t>(width) * height, 0);
        keptWidth_ = width;
        keptHeight_ = height;
        keptFrame_ = 0;
        dirty_.reset(width, height);
    }
    // What changed since the last tessellation, on the tiles.
    dirty_.clear();
    if (painter.damagedWhole()) {
        dirty_.markAll();
    } else {
        for (const PictureBox& box : painter.damage()) {
            if (!(box.left < box.right) || !(box.top < box.bottom)) continue;
            const DirtyTiles::Rect r = DirtyTiles::around(box.left, box.top, box.right, box.bottom);
            dirty_.mark(r.left, r.top, r.right, r.bottom);
        }
    }
    // The damage only tells what changed since the tessellation just before. If the kept picture
    // shows frame 7 and the painter is at 9, the changes of frame 8 are lost, so the tiles alone
    // can't bring it up to date.
    const bool keptHolds =
        keptFrame_ != 0 && painter.frame() == keptFrame_ + 1 && SoftwareRaster::pack(floor) == keptFloor_;
    const float changed = dirty_.markedShare();
    // At the default limit of 0.08, a share of 0.2 goes Straight and leaves nothing kept; a
    // following frame at 0.05 must go Kept, and the next such one can go Tiles.
    const Way way = changed > keepUpTo_ ? Way::Straight : keptHolds ? Way::Tiles : Way::Kept;
    keptFrame_ = way == Way::Straight ? 0 : painter.frame();
    keptFloor_ = SoftwareRaster::pack(floor);
    redrawn_ = way == Way::Tiles ? changed : 1.0f;

    std::uint32_t* target = way == Way::Straight ? pixels : kept_.data();
    const int targetPitch = way == Way::Straight ? pitch : width * 4;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    auto copyRows = [&](int from, int to) {
        if (way == Way::Straight || from >= to) return;
        if (pitch == width * 4) {
            std::memcpy(pixels + static_cast<std::size_t>(from) * width,
                        kept_.data() + static_cast<std::size_t>(from) * width,
                        rowBytes * static_cast<std::size_t>(to - from));
            return;
        }
        for (int y = from; y < to; ++y)
            std::memcpy(reinterpret_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * pitch,
                        kept_.data() + static_cast<std::size_t>(y) * width, rowBytes);
    };
    upper_.attach(target, width, height, targetPitch);
    if (!helper || height < 2) {
        drawRows(painter, upper_, 0, height, floor, way);
        copyRows(0, height);
        return;
    }
    // Where the rows split moves each frame towards where both threads would
    // take as long, from their times a row in the last frame.
    const int split = std::clamp(static_cast<int>(split_ * static_cast<float>(height)), 1, height - 1);
    lower_.attach(target, width, height, targetPitch);
    float lowerSeconds = 0;
    auto lowerRows = [&] {
        const auto start = Clock::now();
        drawRows(painter, lower_, split, height, floor, way);
        copyRows(split, height);
        lowerSeconds = secondsSince(start);
    };
    // lowerRows refers to locals of this call, so wait() must come before they go out of scope and
    // before lowerSeconds is read.
    helper->run(lowerRows);
    const auto start = Clock::now();
    drawRows(painter, upper_, 0, split, floor, way);
    copyRows(0, split);
    const float upperSeconds = secondsSince(start);
    helper->wait();

    const float upperPerRow = upperSeconds / static_cast<float>(split);
    const float lowerPerRow = lowerSeconds / static_cast<float>(height - split);
    if (upperPerRow + lowerPerRow > 0) {
        // The share at which both would take equally long: at 2 µs a row above and 6 below, even =
        // 6 / 8 = 0.75, and split_ moves from 0.5 to 0.575. Going only 0.3 of the way damps noisy
        // timings.
        const float even = lowerPerRow / (upperPerRow + lowerPerRow);
        split_ = std::clamp(split_ + (even - split_) * 0.3f, 0.1f, 0.9f);
    }
}

}  // namespace desktop
