// The station's own triangle fill (SoftwareRaster): which pixels a triangle
// covers (centres inside, the top-left rule on edges), that neighbours
// sharing edges cover each pixel once, clipping at every side of the picture,
// what draws nothing, the shadows' blend, lent memory with its own pitch, and
// that the picture matches SDL's own software renderer, and that two threads
// on their own rows of one picture draw it as one does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "HelperThread.h"
#include "SoftwareRaster.h"

namespace {

using desktop::RasterBlend;
using desktop::SoftwareRaster;

constexpr SDL_Color kFloor{0xE4, 0xDF, 0xD3, 0xFF};
constexpr SDL_Color kRed{200, 30, 30, 255};

struct Tri {
    SDL_FPoint a, b, c;
};

// The pixels a triangle sets on a cleared picture of w by h.
std::vector<bool> covered(const Tri& t, int w, int h) {
    SoftwareRaster r;
    r.resize(w, h);
    r.clear(SDL_Color{0, 0, 0, 255});
    r.fillTriangle(t.a, t.b, t.c, SDL_Color{255, 255, 255, 255}, RasterBlend::Opaque);
    std::vector<bool> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(y) * w + x] = r.at(x, y) == 0xFFFFFFFFu;
    return out;
}

int count(const std::vector<bool>& v) {
    int n = 0;
    for (bool b : v) n += b ? 1 : 0;
    return n;
}

// The rule told another way, in doubles over every pixel: a centre is in when
// it lies on the inner side of all three edges, or on an edge whose inner side
// is to its right (a left edge) or below it (a flat top edge). Pixels whose
// centre lies within a hair of an edge are ties that rounding may settle
// either way: reported apart.
struct Oracle {
    std::vector<bool> in, tie;
};
Oracle oracle(const Tri& t, int w, int h) {
    Oracle o{std::vector<bool>(static_cast<std::size_t>(w) * h), std::vector<bool>(static_cast<std::size_t>(w) * h)};
    const double p[3][2] = {{t.a.x, t.a.y}, {t.b.x, t.b.y}, {t.c.x, t.c.y}};
    const double area = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    if (area == 0) return o;
    const double s = area > 0 ? 1 : -1;  // inner side positive whatever the winding
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            bool in = true, tie = false;
            for (int e = 0; e < 3; ++e) {
                const double* u = p[e];
                const double* v = p[(e + 1) % 3];
                const double dx = v[0] - u[0], dy = v[1] - u[1];
                const double f = s * (dx * (cy - u[1]) - dy * (cx - u[0]));
                const double len = std::hypot(dx, dy);
                if (std::fabs(f) <= 1e-4 * len) tie = true;
                // Inner side on the right seen along y (a left edge), or a flat top edge.
                const double ny = s * dx, nx = -s * dy;  // the inner normal
                const bool owns = nx > 0 || (nx == 0 && ny > 0);
                if (f < 0 || (f == 0 && !owns)) in = false;
            }
            o.in[static_cast<std::size_t>(y) * w + x] = in;
            o.tie[static_cast<std::size_t>(y) * w + x] = tie;
        }
    return o;
}

// Away from ties, the fill is exactly the rule.
void expectAsTheRule(const Tri& t, int w, int h, const char* what) {
    const auto got = covered(t, w, h);
    const Oracle o = oracle(t, w, h);
    int wrong = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != o.in[i] && !o.tie[i]) ++wrong;
    EXPECT_EQ(wrong, 0) << what;
}

TEST(SoftwareRaster, CoversThePixelsWhoseCentresAreInside) {
    struct Case {
        const char* what;
        Tri t;
        int pixels;
    };
    // On a 16 x 12 picture. Corners at half pixels put centres exactly on edges.
    const Case cases[] = {
        // Centres (x + .5, y + .5) with x + y < 7 strictly inside; the hypotenuse is a right edge.
        {"corners on pixel corners", {{0, 0}, {8, 0}, {0, 8}}, 28},
        // Its top and left edges run through centres and own them; the right one does not: x + y <= 7.
        {"centres on the top and left edges are in", {{0.5f, 0.5f}, {8.5f, 0.5f}, {0.5f, 8.5f}}, 36},
        // The other half of the square: its bottom and right edges run through centres and
        // do not own them; the diagonal is now its left edge and does.
        {"centres on the bottom and right edges are out", {{8.5f, 8.5f}, {0.5f, 8.5f}, {8.5f, 0.5f}}, 28},
        {"either winding", {{0.5f, 0.5f}, {0.5f, 8.5f}, {8.5f, 0.5f}}, 36},
        // Thinner than a pixel and between centres: nothing.
        {"a sliver between centres", {{2.6f, 0}, {2.9f, 0}, {2.6f, 12}}, 0},
        // A sliver across a column of centres covers one pixel a row.
        {"a sliver across centres", {{2.4f, 0}, {2.6f, 0}, {2.4f, 12}}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count(covered(c.t, 16, 12)), c.pixels) << c.what;
        expectAsTheRule(c.t, 16, 12, c.what);
    }
    // The two halves of the square share the diagonal: 36 + 28, the whole 8 x 8.
    EXPECT_EQ(count(covered(cases[1].t, 16, 12)) + count(covered(cases[2].t, 16, 12)), 64);
}

TEST(SoftwareRaster, FollowsTheRuleForAnyTriangle) {
    // Corners on a quarter-pixel grid make ties common; some reach past the picture.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> quarter(-24, 4 * 36);
    for (int i = 0; i < 300; ++i) {
        auto point = [&] { return SDL_FPoint{quarter(random) / 4.0f, quarter(random) / 4.0f * 0.8f}; };
        const Tri t{point(), point(), point()};
        expectAsTheRule(t, 32, 24, ("random triangle " + std::to_string(i)).c_str());
    }
}

// Every pixel's count of triangles over it.
std::vector<int> coverage(const std::vector<Tri>& tris, int w, int h) {
    std::vector<int> n(static_cast<std::size_t>(w) * h);
    for (const Tri& t : tris) {
        const auto c = covered(t, w, h);
        for (std::size_t i = 0; i < n.size(); ++i) n[i] += c[i] ? 1 : 0;
    }
    return n;
}

TEST(SoftwareRaster, NeighboursCoverEachPixelOnce) {
    constexpr int w = 40, h = 30;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> jitter(-2.4f, 2.4f);

    // A mesh over the whole picture and past it, its inner corners moved at random:
    // every pixel under exactly one triangle.
    constexpr int cols = 6, rows = 5;
    SDL_FPoint grid[rows + 1][cols + 1];
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const bool inner = i > 0 && j > 0 && i < cols && j < rows;
            grid[j][i] = {-1.0f + i * (w + 2.0f) / cols + (inner ? jitter(random) : 0),
                          -1.0f + j * (h + 2.0f) / rows + (inner ? jitter(random) : 0)};
        }
    std::vector<Tri> mesh;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            mesh.push_back({grid[j][i], grid[j][i + 1], grid[j + 1][i + 1]});
            mesh.push_back({grid[j][i], grid[j + 1][i + 1], grid[j + 1][i]});
        }
    for (int n : coverage(mesh, w, h)) ASSERT_EQ(n, 1) << "a crack or a pixel drawn twice in the mesh";

    // A fan from one corner of a ring, as the painter sends a shadow's ellipse:
    // inside once, outside never, the same pixels as the whole polygon.
    std::vector<SDL_FPoint> ring;
    for (int i = 0; i < 14; ++i) {
        const float a = 6.2831853f * i / 14;
        ring.push_back({20.3f + 17.1f * std::cos(a), 14.7f + 9.6f * std::sin(a)});
    }
    std::vector<Tri> fan;
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) fan.push_back({ring[0], ring[i], ring[i + 1]});
    int inside = 0;
    for (int n : coverage(fan, w, h)) {
        ASSERT_LE(n, 1) << "a pixel drawn twice in the fan";
        inside += n;
    }
    EXPECT_NEAR(inside, 3.14159 * 17.1 * 9.6 * std::sin(6.2831853 / 14) / (6.2831853 / 14), 12.0)
        << "the fan covers the polygon's area";
}

// A polygon's pixels on a cleared 40 x 30 picture: filled whole, or as the
// triangles of its fan from the first corner, one by one.
std::vector<std::uint32_t> polygonPicture(const std::vector<SDL_FPoint>& corners, bool whole,
                                          bool* accepted = nullptr) {
    SoftwareRaster r;
    r.resize(40, 30);
    r.clear(kFloor);
    if (whole) {
        const bool ok = r.fillConvex(corners.data(), static_cast<int>(corners.size()), kRed, RasterBlend::Opaque);
        if (accepted) *accepted = ok;
    } else {
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            r.fillTriangle(corners[0], corners[i], corners[i + 1], kRed, RasterBlend::Opaque);
    }
    return {r.pixels(), r.pixels() + 40 * 30};
}

std::vector<SDL_FPoint> ring(int n, float cx, float cy, float rx, float ry, bool clockwise) {
    std::vector<SDL_FPoint> out;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * (clockwise ? i : n - i) / n + 0.3f;
        out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return out;
}

TEST(SoftwareRaster, FillsAConvexPolygonAsItsTrianglesWould) {
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> corners;
    };
    const Case cases[] = {
        {"a shadow's ellipse", ring(14, 20.3f, 14.7f, 17.1f, 9.6f, true)},
        {"the other winding", ring(14, 20.3f, 14.7f, 17.1f, 9.6f, false)},
        {"a quad with a flat top and bottom", {{4.5f, 3.5f}, {30.5f, 3.5f}, {36.2f, 20.5f}, {1.1f, 20.5f}}},
        {"a quad on its corner", {{20, 1.25f}, {35.5f, 14}, {20, 28.75f}, {4.5f, 14}}},
        // The top corner first and the corners the other way round: the right
        // chain starts by stepping back past the first corner.
        {"the other winding, the top corner first", {{20, 1.25f}, {4.5f, 14}, {20, 28.75f}, {35.5f, 14}}},
        {"past every side", ring(9, 20, 15, 60, 45, true)},
        {"a triangle", {{2.2f, 3.3f}, {30.1f, 8.9f}, {12.5f, 27.4f}}},
    };
    for (const Case& c : cases) {
        bool accepted = false;
        const auto whole = polygonPicture(c.corners, true, &accepted);
        EXPECT_TRUE(accepted) << c.what;
        EXPECT_EQ(whole, polygonPicture(c.corners, false)) << c.what;
    }
}

TEST(SoftwareRaster, RefusesCornersThatAreNoConvexPolygon) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<SDL_FPoint> star;  // turns one way all round, and goes up and down twice
    for (int i = 0; i < 5; ++i) {
        const float a = 6.2831853f * (i * 2 % 5) / 5;
        star.push_back({20 + 12 * std::cos(a), 15 + 12 * std::sin(a)});
    }
    struct Case {
        const char* what;
        std::vector<SDL_FPoint> corners;
    };
    const Case cases[] = {
        {"a star", star},
        {"an arrow head, bent in", {{5, 5}, {35, 15}, {5, 25}, {15, 15}}},
        {"three corners on a line", {{5, 5}, {20, 5}, {35, 5}, {20, 25}}},
        {"a corner not a number", {{5, 5}, {35, nan}, {20, 25}}},
        {"two corners", {{5, 5}, {35, 15}}},
        {"more corners than it takes", ring(SoftwareRaster::kMaxConvexCorners + 1, 20, 15, 12, 9, true)},
    };
    const auto bare = polygonPicture({}, false);
    for (const Case& c : cases) {
        bool accepted = true;
        EXPECT_EQ(polygonPicture(c.corners, true, &accepted), bare) << c.what << ": drawn";
        EXPECT_FALSE(accepted) << c.what;
    }

    // Sent as a fan, a polygon that is not convex is still filled triangle by triangle.
    const std::vector<SDL_FPoint> arrow = cases[1].corners;
    std::vector<SDL_Vertex> vertices;
    for (const SDL_FPoint& p : arrow) vertices.push_back({p, kRed, {0, 0}});
    const int fan[] = {0, 1, 2, 0, 2, 3};
    SoftwareRaster r;
    r.resize(40, 30);
    r.clear(kFloor);
    r.fill(vertices.data(), 4, fan, 6, RasterBlend::Opaque);
    EXPECT_EQ(std::vector<std::uint32_t>(r.pixels(), r.pixels() + 40 * 30), polygonPicture(arrow, false));

    // And handed over as the painter hands its polygons, corners in a row.
    for (const Case& c : {cases[0], cases[1], cases[2]}) {
        r.clear(kFloor);
        r.fillFan(c.corners.data(), static_cast<int>(c.corners.size()), kRed, RasterBlend::Opaque);
        EXPECT_EQ(std::vector<std::uint32_t>(r.pixels(), r.pixels() + 40 * 30), polygonPicture(c.corners, false))
            << c.what;
    }
}

TEST(SoftwareRaster, ClipsAtEverySideOfThePicture) {
    struct Case {
        const char* what;
        Tri t;
    };
    const Case cases[] = {
        {"past the left side", {{-30.5f, 2.2f}, {12.3f, 9.1f}, {-4.0f, 20.7f}}},
        {"past the right side", {{20.5f, 1.2f}, {55.3f, 9.1f}, {28.0f, 22.7f}}},
        {"past the top", {{3.5f, -20.2f}, {25.3f, -4.1f}, {14.0f, 12.7f}}},
        {"past the bottom", {{3.5f, 10.2f}, {25.3f, 40.1f}, {14.0f, 18.7f}}},
        {"past every side", {{-50.0f, -40.0f}, {90.0f, -10.0f}, {10.0f, 90.0f}}},
    };
    for (const Case& c : cases) expectAsTheRule(c.t, 32, 24, c.what);

    // Far beyond the picture: every pixel once, nothing written outside (the
    // picture is lent with room around it to see).
    constexpr int w = 32, h = 24, pitchPixels = 40;
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(pitchPixels) * (h + 2), 0x12345678u);
    SoftwareRaster r;
    r.attach(memory.data() + pitchPixels, w, h, pitchPixels * 4);
    r.clear(kFloor);
    r.fillTriangle({-1e7f, -1e7f}, {3e7f, -1e7f}, {-1e7f, 3e7f}, kRed, RasterBlend::Opaque);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(r.at(x, y), SoftwareRaster::pack(kRed)) << x << "," << y;
    for (std::size_t i = 0; i < memory.size(); ++i) {
        const std::size_t y = i / pitchPixels, x = i % pitchPixels;
        if (y >= 1 && y <= h && x < w) continue;
        ASSERT_EQ(memory[i], 0x12345678u) << "written outside the lent picture at " << i;
    }
}

TEST(SoftwareRaster, DrawsNothingForTrianglesWithoutPixels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Tri t;
    };
    const Case cases[] = {
        {"a line", {{1, 1}, {9, 9}, {5, 5}}},
        {"a point", {{4.5f, 4.5f}, {4.5f, 4.5f}, {4.5f, 4.5f}}},
        {"flat", {{1, 3.5f}, {12, 3.5f}, {6, 3.5f}}},
        {"left of the picture", {{-9, 1}, {-1, 4}, {-5, 9}}},
        {"right of the picture", {{17, 1}, {25, 4}, {20, 9}}},
        {"above the picture", {{1, -9}, {9, -4}, {5, -0.6f}}},
        {"below the picture", {{1, 12.5f}, {9, 14}, {5, 19}}},
        {"a corner not a number", {{1, 1}, {9, nan}, {5, 9}}},
        {"a corner at infinity", {{1, 1}, {inf, 4}, {5, 9}}},
    };
    for (const Case& c : cases) EXPECT_EQ(count(covered(c.t, 16, 12)), 0) << c.what;

    // Indices past the vertices, and a trailing pair, are left out.
    SoftwareRaster r;
    r.resize(16, 12);
    r.clear(kFloor);
    const SDL_Vertex v[3] = {{{0, 0}, kRed, {0, 0}}, {{16, 0}, kRed, {0, 0}}, {{0, 12}, kRed, {0, 0}}};
    const int indices[] = {0, 1, 3, 0, -1, 2, 0, 1};
    r.fill(v, 3, indices, 8, RasterBlend::Opaque);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(r.at(x, y), SoftwareRaster::pack(kFloor));
}

TEST(SoftwareRaster, BlendsAShadowOverWhatIsDrawn) {
    // A shadow (black at alpha 46) over the floor and over a red solid: each
    // channel keeps (255 - 46) / 255 of itself, to a level. Spans of every
    // length from 1 to 11 pixels, so four-at-a-time and one-at-a-time agree.
    SoftwareRaster r;
    r.resize(24, 12);
    r.clear(kFloor);
    r.fillTriangle({12, 0}, {24, 0}, {24, 12}, kRed, RasterBlend::Opaque);
    for (int len = 1; len <= 11; ++len) {
        const float y = static_cast<float>(len - 1);
        const float x0 = 12.0f - len / 2.0f;
        r.fillTriangle({x0, y}, {x0 + len, y}, {x0 + len, y + 1}, SDL_Color{0, 0, 0, 46}, RasterBlend::Blend);
        r.fillTriangle({x0, y}, {x0 + len, y + 1}, {x0, y + 1}, SDL_Color{0, 0, 0, 46}, RasterBlend::Blend);
    }
    auto channel = [](std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 24; ++x) {
            const std::uint32_t p = r.at(x, y);
            const int len = y + 1;
            const bool shaded = x >= static_cast<int>(std::ceil(12.0f - len / 2.0f - 0.5f)) &&
                                x < static_cast<int>(std::ceil(12.0f + len / 2.0f - 0.5f));
            const bool solid = x - 12 >= y;  // under the red triangle (its diagonal owned by it)
            const SDL_Color under = solid ? kRed : kFloor;
            const int shifts[3] = {16, 8, 0};
            const int levels[3] = {under.r, under.g, under.b};
            for (int k = 0; k < 3; ++k) {
                const double want = shaded ? levels[k] * (255.0 - 46.0) / 255.0 : levels[k];
                EXPECT_NEAR(channel(p, shifts[k]), want, 1.0) << x << "," << y;
            }
            EXPECT_EQ(p >> 24, 0xFFu) << "the picture stays opaque";
        }

    // Alpha 0 draws nothing; alpha 255 is opaque.
    r.fillTriangle({0, 0}, {24, 0}, {0, 24}, SDL_Color{0, 0, 255, 0}, RasterBlend::Blend);
    EXPECT_EQ(r.at(0, 0), r.at(0, 0) | 0xFF000000u);
    EXPECT_NE(r.at(0, 0) & 0xFF, 255u);
    r.fillTriangle({0, 0}, {24, 0}, {0, 24}, SDL_Color{0, 0, 255, 255}, RasterBlend::Blend);
    EXPECT_EQ(r.at(0, 0), 0xFF0000FFu);
}

TEST(SoftwareRaster, FloorColouredTrianglesStillCoverWhatIsDrawn) {
    // A triangle of the floor's colour is left out while the picture is bare
    // floor, never once something else is drawn.
    SoftwareRaster r;
    r.resize(16, 12);
    r.clear(kFloor);
    r.fillTriangle({0, 0}, {16, 0}, {0, 12}, kFloor, RasterBlend::Opaque);
    r.fillTriangle({0, 0}, {16, 0}, {16, 12}, kRed, RasterBlend::Opaque);
    r.fillTriangle({0, 0}, {16, 0}, {16, 12}, kFloor, RasterBlend::Opaque);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(r.at(x, y), SoftwareRaster::pack(kFloor)) << x << "," << y;
    // And after a new clear, of another colour.
    r.clear(kRed);
    r.fillTriangle({0, 0}, {16, 0}, {16, 12}, kFloor, RasterBlend::Opaque);
    EXPECT_EQ(r.at(15, 0), SoftwareRaster::pack(kFloor));
}

// A scene as the painter sends one: quads split in two (faces) in random
// colours, then the 14-cornered fans of shadows, blended.
struct Scene {
    std::vector<SDL_Vertex> opaque, shadows;
    std::vector<int> opaqueIndices, shadowIndices;

    static Scene random(int w, int h, bool wholePixels, bool withShadows) {
        Scene s;
        std::mt19937 random(11);
        std::uniform_real_distribution<float> px(-20.0f, w + 20.0f), py(-20.0f, h + 20.0f), size(3.0f, 40.0f);
        std::uniform_int_distribution<int> level(0, 255);
        auto at = [&](float x, float y) {
            return wholePixels ? SDL_FPoint{std::floor(x), std::floor(y)} : SDL_FPoint{x, y};
        };
        for (int i = 0; i < 120; ++i) {
            const SDL_Color c{static_cast<Uint8>(level(random)), static_cast<Uint8>(level(random)),
                              static_cast<Uint8>(level(random)), 255};
            // Skewed a little, as faces seen from above are: no slivers.
            const float x = px(random), y = py(random), sx = size(random), sy = size(random);
            const float skew = std::min(sx, sy) * size(random) / 160.0f;
            const int base = static_cast<int>(s.opaque.size());
            for (const SDL_FPoint p :
                 {at(x, y), at(x + sx, y + skew), at(x + sx - skew, y + sy), at(x - skew, y + sy - skew)})
                s.opaque.push_back({p, c, {0, 0}});
            for (int k : {0, 1, 2, 0, 2, 3}) s.opaqueIndices.push_back(base + k);
        }
        for (int i = 0; i < (withShadows ? 40 : 0); ++i) {
            const float x = px(random), y = py(random), rx = size(random), ry = size(random) / 2;
            const int base = static_cast<int>(s.shadows.size());
            for (int k = 0; k < 14; ++k) {
                const float a = 6.2831853f * k / 14;
                s.shadows.push_back({at(x + rx * std::cos(a), y + ry * std::sin(a)), SDL_Color{0, 0, 0, 46}, {0, 0}});
            }
            for (int k = 1; k + 1 < 14; ++k)
                for (int j : {0, k, k + 1}) s.shadowIndices.push_back(base + j);
        }
        return s;
    }

    void fill(SoftwareRaster& r) const {
        r.clear(kFloor);
        r.fill(opaque.data(), static_cast<int>(opaque.size()), opaqueIndices.data(),
               static_cast<int>(opaqueIndices.size()), RasterBlend::Opaque);
        r.fill(shadows.data(), static_cast<int>(shadows.size()), shadowIndices.data(),
               static_cast<int>(shadowIndices.size()), RasterBlend::Blend);
    }

    std::vector<std::uint32_t> ours(int w, int h) const {
        SoftwareRaster r;
        r.resize(w, h);
        fill(r);
        return {r.pixels(), r.pixels() + static_cast<std::size_t>(w) * h};
    }

    // The same through SDL's software renderer onto a surface (no window needed).
    std::vector<std::uint32_t> sdls(int w, int h) const {
        std::vector<std::uint32_t> out;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!sdl) {
            ADD_FAILURE() << SDL_GetError();
            if (surface) SDL_FreeSurface(surface);
            return out;
        }
        SDL_SetRenderDrawColor(sdl, kFloor.r, kFloor.g, kFloor.b, kFloor.a);
        SDL_RenderClear(sdl);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(sdl, nullptr, opaque.data(), static_cast<int>(opaque.size()), opaqueIndices.data(),
                           static_cast<int>(opaqueIndices.size()));
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, nullptr, shadows.data(), static_cast<int>(shadows.size()), shadowIndices.data(),
                           static_cast<int>(shadowIndices.size()));
        SDL_RenderFlush(sdl);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface->pitch);
            out.insert(out.end(), row, row + w);
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        return out;
    }
};

// The same colour to the blend's rounding (SDL divides by 255, we by 256).
bool alike(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return false;
    return true;
}

TEST(SoftwareRaster, MatchesSdlsSoftwareRenderer) {
    constexpr int w = 320, h = 200;
    // SDL's software fill puts each corner on a whole pixel first; with
    // corners already there the two pictures are the same pixel for pixel.
    {
        const Scene scene = Scene::random(w, h, true, true);
        const auto ours = scene.ours(w, h), sdls = scene.sdls(w, h);
        ASSERT_EQ(sdls.size(), ours.size());
        int differ = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) differ += alike(ours[i], sdls[i]) ? 0 : 1;
        EXPECT_EQ(differ, 0) << "pixels unlike SDL's with corners on whole pixels";
    }
    // Between pixels ours keeps the fraction: SDL moves a corner by up to a
    // pixel across and down, so the pictures differ along edges, and a
    // pixel's colour in one is found in the other within two pixels of it,
    // but for a few where faces meet at a corner that SDL moved further.
    // (Opaque faces only: where shadows overlap, SDL's moved edges make
    // overlaps of their own, shades found nowhere in ours.)
    {
        const Scene scene = Scene::random(w, h, false, false);
        const auto ours = scene.ours(w, h), sdls = scene.sdls(w, h);
        ASSERT_EQ(sdls.size(), ours.size());
        auto near = [&](const std::vector<std::uint32_t>& in, int x, int y, std::uint32_t colour) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                        alike(in[static_cast<std::size_t>(ny) * w + nx], colour))
                        return true;
                }
            return false;
        };
        int edges = 0, apart = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w + x;
                if (alike(ours[i], sdls[i])) continue;
                ++edges;
                const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;  // its neighbours cut off
                if (!border && (!near(ours, x, y, sdls[i]) || !near(sdls, x, y, ours[i]))) ++apart;
            }
        EXPECT_LE(apart, edges / 50) << "pixels more than two pixels from SDL's picture";
        EXPECT_LT(edges, w * h / 12) << "differences beyond the edges";
    }
}

TEST(SoftwareRaster, TwoThreadsOnTheirOwnRowsDrawTheSamePicture) {
    // The picture split between two rasters at any row, the lower rows filled
    // on a helper thread at the same time: bit for bit one raster's picture.
    constexpr int w = 320, h = 200;
    const Scene scene = Scene::random(w, h, false, true);
    const auto whole = scene.ours(w, h);
    desktop::HelperThread helper;
    for (int split : {1, 37, 100, 163, 199}) {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(w) * h, 0x12345678u);
        SoftwareRaster upper, lower;
        upper.attach(picture.data(), w, h, w * 4);
        upper.limitRows(0, split);
        lower.attach(picture.data(), w, h, w * 4);
        lower.limitRows(split, h);
        auto lowerRows = [&] { scene.fill(lower); };
        helper.run(lowerRows);
        scene.fill(upper);
        helper.wait();
        EXPECT_EQ(picture, whole) << "split at row " << split;
    }
}

}  // namespace
