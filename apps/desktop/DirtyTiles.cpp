/*
 * Keeps the marks as one 64-bit mask for each row of tiles, with a running count beside them.
 * reset must come first, since it sizes the grid the other methods index; mark then sets bits, and
 * clear drops them but keeps the grid. The count lets markedShare answer without a walk over the
 * rows.
 */
#include "DirtyTiles.h"

#include <algorithm>

namespace desktop {

void DirtyTiles::reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Tiles of 32 pixels, wider where the picture is more than 64 of them across.
    tileWidth_ = std::max(32, (width_ + 63) / 64);
    tileHeight_ = 32;
    // Rounded up, so a partial tile at the edge counts: 1920 pixels give 60 columns of 32, and
    // 2560 give 64 of 40.
    columns_ = (width_ + tileWidth_ - 1) / tileWidth_;
    const int rows = (height_ + tileHeight_ - 1) / tileHeight_;
    tiles_ = columns_ * rows;
    rows_.assign(static_cast<std::size_t>(rows), 0);
    marked_ = 0;
}

void DirtyTiles::clear() {
    std::fill(rows_.begin(), rows_.end(), 0);
    marked_ = 0;
}

void DirtyTiles::mark(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    // The right edge is exclusive, so a box from 0 to 32 touches column 0 alone.
    const std::uint64_t columns = bitsFrom(left / tileWidth_, (right - 1) / tileWidth_);
    for (int r = top / tileHeight_, last = (bottom - 1) / tileHeight_; r <= last; ++r) {
        std::uint64_t& row = rows_[static_cast<std::size_t>(r)];
        // Only bits not yet set are counted, before they are set, so overlapping boxes don't count
        // a tile twice.
        marked_ += __builtin_popcountll(columns & ~row);
        row |= columns;
    }
}

bool DirtyTiles::anyMarked(int left, int top, int right, int bottom) const {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return false;
    const std::uint64_t columns = bitsFrom(left / tileWidth_, (right - 1) / tileWidth_);
    for (int r = top / tileHeight_, last = (bottom - 1) / tileHeight_; r <= last; ++r)
        if (rows_[static_cast<std::size_t>(r)] & columns) return true;
    return false;
}

void DirtyTiles::markAll() { mark(0, 0, width_, height_); }

float DirtyTiles::markedShare() const {
    return tiles_ > 0 ? static_cast<float>(marked_) / static_cast<float>(tiles_) : 0.0f;
}

}  // namespace desktop
