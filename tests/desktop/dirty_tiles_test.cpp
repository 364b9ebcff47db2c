// The grid of changed tiles a kept picture is drawn again by: a box marks
// every tile it touches and no other, the share counts each tile once, and
// the runs and spans it gives back cover the marked tiles under a box exactly,
// a run of neighbours as one, up to the grid's 64th column.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "DirtyTiles.h"

namespace {

using desktop::DirtyTiles;

// The pixels of row y that forEachMarkedSpan gives for [x0, x1).
std::vector<std::pair<int, int>> spans(const DirtyTiles& tiles, int y, int x0, int x1) {
    std::vector<std::pair<int, int>> out;
    tiles.forEachMarkedSpan(y, x0, x1, [&](int from, int to) { out.emplace_back(from, to); });
    return out;
}

TEST(DirtyTiles, ABoxMarksTheTilesItTouchesAndNoOther) {
    DirtyTiles tiles;
    tiles.reset(320, 100);  // 10 by 4 tiles of 32, the last row 4 pixels high
    EXPECT_FALSE(tiles.any());
    tiles.mark(31, 0, 33, 10);    // across the first two columns' border
    tiles.mark(40, 5, 50, 6);     // inside the second: nothing new
    tiles.mark(-50, 96, 2, 400);  // cut to the picture: the last row's first tile
    EXPECT_FLOAT_EQ(tiles.markedShare(), 3.0f / 40.0f);
    EXPECT_TRUE(tiles.anyMarked(0, 97, 1, 98));
    EXPECT_FALSE(tiles.anyMarked(64, 0, 320, 100));
    EXPECT_FALSE(tiles.anyMarked(0, 32, 320, 96));
    tiles.mark(0, 0, 0, 50);  // no width: nothing
    EXPECT_FLOAT_EQ(tiles.markedShare(), 3.0f / 40.0f);

    std::vector<DirtyTiles::Rect> runs;
    tiles.forEachMarked(0, 0, 320, 100, [&](const DirtyTiles::Rect& r) { runs.push_back(r); });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].left, 0);
    EXPECT_EQ(runs[0].right, 64) << "two neighbours make one run";
    EXPECT_EQ(runs[0].bottom, 32);
    EXPECT_EQ(runs[1].top, 96);
    EXPECT_EQ(runs[1].bottom, 100) << "cut to the picture";

    tiles.clear();
    EXPECT_FALSE(tiles.any());
    EXPECT_TRUE(spans(tiles, 0, 0, 320).empty());
}

TEST(DirtyTiles, SpansFollowTheMarkedTilesToTheLastColumn) {
    DirtyTiles tiles;
    tiles.reset(64 * 32, 32);  // 64 columns: a row of tiles fills its mask
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> marks;  // columns [from, to) marked
        int x0, x1;
        std::vector<std::pair<int, int>> spans;
    };
    const Case cases[] = {
        {"none", {}, 0, 2048, {}},
        {"every column, one span", {{0, 64}}, 5, 2047, {{5, 2047}}},
        {"the last column alone", {{63, 64}}, 0, 2048, {{2016, 2048}}},
        {"two runs, cut to the span", {{1, 3}, {5, 6}}, 40, 170, {{40, 96}, {160, 170}}},
        {"inside one tile", {{2, 3}}, 70, 75, {{70, 75}}},
        {"beside the marks", {{2, 3}}, 100, 120, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tiles.clear();
        for (auto [from, to] : c.marks) tiles.mark(from * 32, 0, to * 32, 1);
        EXPECT_EQ(spans(tiles, 7, c.x0, c.x1), c.spans);
    }
}

TEST(DirtyTiles, AroundABoxTakesEveryPixelItsCentresMayCover) {
    const DirtyTiles::Rect r = DirtyTiles::around(10.5f, 3.2f, 20.0f, 7.9f);
    EXPECT_LE(r.left, 10);
    EXPECT_LE(r.top, 2);
    EXPECT_GE(r.right, 20);
    EXPECT_GE(r.bottom, 8);
    const DirtyTiles::Rect lost = DirtyTiles::around(0.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f);
    EXPECT_LT(lost.left, 0);
    EXPECT_GT(lost.right, 100000) << "a box that is not numbers covers every pixel";
}

}  // namespace
