// Which parts of a kept picture must be drawn again: the picture cut into a
// grid of tiles (at most 64 across, so a row of tiles is one 64-bit mask),
// each marked when something drawn there changed. A box marks every tile it
// touches; asked about a box, the grid gives the rectangles of its marked
// tiles, a run of neighbours in a row of tiles as one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace desktop {

class DirtyTiles {
public:
    struct Rect {
        int left, top, right, bottom;  // pixels [left, right) x [top, bottom)
    };

    // A picture of width by height pixels, nothing marked.
    void reset(int width, int height);
    void clear();
    // Marks the tiles under pixels [left, right) x [top, bottom) (clipped to the picture).
    void mark(int left, int top, int right, int bottom);
    void markAll();
    // The share of the tiles marked, 0 to 1.
    float markedShare() const;
    bool any() const { return marked_ > 0; }

    // The pixels whose centres a box in pixels' coordinates can cover, and a
    // pixel more each way; a box that is not numbers covers every pixel.
    static Rect around(float left, float top, float right, float bottom) {
        if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)))
            return {-1, -1, 1 << 30, 1 << 30};
        auto at = [](float v) { return static_cast<int>(std::clamp(v, -65536.0f, 65536.0f)); };
        return {at(std::floor(left)) - 1, at(std::floor(top)) - 1, at(std::ceil(right)) + 1, at(std::ceil(bottom)) + 1};
    }
    // Some tile under pixels [left, right) x [top, bottom) is marked.
    bool anyMarked(int left, int top, int right, int bottom) const;

    // Calls f(rect) for each run of marked tiles under the box (pixels, as
    // mark takes them), a row of tiles at a time, each run cut to the picture.
    template <class F>
    void forEachMarked(int left, int top, int right, int bottom, F&& f) const {
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        if (right > width_) right = width_;
        if (bottom > height_) bottom = height_;
        if (left >= right || top >= bottom) return;
        const int c0 = left / tileWidth_, c1 = (right - 1) / tileWidth_;
        const std::uint64_t columns = bitsFrom(c0, c1);
        for (int r = top / tileHeight_, last = (bottom - 1) / tileHeight_; r <= last; ++r) {
            std::uint64_t bits = rows_[static_cast<std::size_t>(r)] & columns;
            while (bits) {
                const int first = __builtin_ctzll(bits);
                const int run = runFrom(bits, first);
                bits &= run + first >= 64 ? 0 : ~std::uint64_t{0} << (run + first);
                const int x1 = (first + run) * tileWidth_, y0 = r * tileHeight_, y1 = y0 + tileHeight_;
                f(Rect{first * tileWidth_, y0, x1 < width_ ? x1 : width_, y1 < height_ ? y1 : height_});
            }
        }
    }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    // The marks of the row of tiles holding pixel row y (in the picture), bit c for column c.
    std::uint64_t rowMarks(int y) const { return rows_[static_cast<std::size_t>(y / tileHeight_)]; }
    // Calls f(from, to) for each run of pixels of [x0, x1) on row y that lies in marked tiles.
    template <class F>
    void forEachMarkedSpan(int y, int x0, int x1, F&& f) const {
        std::uint64_t bits = rowMarks(y) & bitsFrom(x0 / tileWidth_, (x1 - 1) / tileWidth_);
        while (bits) {
            const int first = __builtin_ctzll(bits);
            const int run = runFrom(bits, first);
            bits &= run + first >= 64 ? 0 : ~std::uint64_t{0} << (run + first);
            const int from = first * tileWidth_, to = (first + run) * tileWidth_;
            f(from > x0 ? from : x0, to < x1 ? to : x1);
        }
    }

private:
    // The marked neighbours from bit first on (first itself marked).
    static int runFrom(std::uint64_t bits, int first) {
        const std::uint64_t unmarked = ~(bits >> first);
        return unmarked ? __builtin_ctzll(unmarked) : 64 - first;
    }
    static std::uint64_t bitsFrom(int first, int last) {
        const std::uint64_t upTo = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
        return upTo & (~std::uint64_t{0} << first);
    }

    int width_ = 0, height_ = 0;
    int tileWidth_ = 32, tileHeight_ = 32;
    int columns_ = 0;
    int marked_ = 0, tiles_ = 0;
    std::vector<std::uint64_t> rows_;  // a row of tiles' marks, bit c for column c
};

}  // namespace desktop
