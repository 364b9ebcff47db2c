#include "SoftwareRaster.h"

#include "DirtyTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace desktop {

namespace {

// One side of a triangle, from its upper corner down. Two triangles that share
// a side build it from the same two corners and find the same x on every row:
// that is what keeps their pixels apart without cracks (the file is compiled
// without fused multiply-adds, so every caller rounds alike).
struct Edge {
    float x0, y0, slope;
    float at(float y) const { return x0 + (y - y0) * slope; }
};

Edge edgeDown(const SDL_FPoint& top, const SDL_FPoint& bottom) {
    return {top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y)};
}

// The first pixel n whose centre n + 0.5 lies at or past v, within [0, limit]:
// ceil(v - 0.5), by truncation (a call to ceil costs more on plain x86-64).
// A lost number, far outside any picture, comes to 0.
int firstCentreFrom(float v, int limit) {
    const float x = v - 0.5f;
    if (!(x > 0.0f)) return 0;
    if (x >= static_cast<float>(limit)) return limit;
    const int n = static_cast<int>(x);
    return static_cast<float>(n) < x ? n + 1 : n;
}

bool finite(const SDL_FPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Spans are short on people and long on the floor: four pixels a store where
// the machine has SSE2 (every x86-64), the rest one by one.
void fillSpan(std::uint32_t* p, int n, std::uint32_t colour) {
#if defined(__SSE2__)
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    for (; n >= 8; n -= 8, p += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), four);
    }
    if (n >= 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four);
        n -= 4;
        p += 4;
    }
#endif
    for (; n > 0; --n) *p++ = colour;
}

// A colour over the pixels by its alpha a (0..256): each channel becomes
// (pixel * (256 - a) + colour * a) / 256, alpha stays opaque. SSE2 does four
// pixels at once in 16-bit lanes (the sum stays below 65536); the rest goes
// two channels a multiply.
void blendSpan(std::uint32_t* p, int n, SDL_Color colour) {
    const std::uint32_t a = colour.a + (colour.a >> 7);
    const std::uint32_t keep = 256 - a;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i src16 =
        _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(SoftwareRaster::pack(colour))), zero),
                        _mm_set1_epi16(static_cast<short>(a)));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; n >= 4; n -= 4, p += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), src16), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), src16), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    const std::uint32_t rgb = SoftwareRaster::pack(colour);
    const std::uint32_t srcRb = (rgb & 0x00FF00FFu) * a, srcG = (rgb & 0x0000FF00u) * a;
    for (; n > 0; --n, ++p) {
        const std::uint32_t d = *p;
        const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + srcRb) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((d & 0x0000FF00u) * keep + srcG) >> 8) & 0x0000FF00u;
        *p = 0xFF000000u | rb | g;
    }
}

}  // namespace

void SoftwareRaster::resize(int width, int height) {
    blank_.reset();
    tiles_ = nullptr;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    own_.resize(static_cast<std::size_t>(width_) * height_);
    pixels_ = own_.data();
    stride_ = width_;
    rowFrom_ = 0;
    rowTo_ = height_;
    colFrom_ = 0;
    colTo_ = width_;
}

void SoftwareRaster::attach(std::uint32_t* pixels, int width, int height, int pitch) {
    blank_.reset();
    tiles_ = nullptr;
    const bool usable = pixels && width > 0 && height > 0 && pitch >= width * 4 && pitch % 4 == 0;
    pixels_ = usable ? pixels : nullptr;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    stride_ = usable ? pitch / 4 : 0;
    rowFrom_ = 0;
    rowTo_ = height_;
    colFrom_ = 0;
    colTo_ = width_;
}

void SoftwareRaster::limitRows(int from, int to) {
    blank_.reset();
    rowFrom_ = std::clamp(from, 0, height_);
    rowTo_ = std::clamp(to, rowFrom_, height_);
    colFrom_ = 0;
    colTo_ = width_;
}

void SoftwareRaster::clip(int left, int top, int right, int bottom) {
    blank_.reset();
    rowFrom_ = std::clamp(top, 0, height_);
    rowTo_ = std::clamp(bottom, rowFrom_, height_);
    colFrom_ = std::clamp(left, 0, width_);
    colTo_ = std::clamp(right, colFrom_, width_);
}

void SoftwareRaster::clear(SDL_Color colour) {
    blank_ = pack(colour);
    if (stride_ == width_ && colFrom_ == 0 && colTo_ == width_) {
        fillSpan(row(rowFrom_), width_ * (rowTo_ - rowFrom_), *blank_);
        return;
    }
    for (int y = rowFrom_; y < rowTo_; ++y) fillSpan(row(y) + colFrom_, colTo_ - colFrom_, *blank_);
}

template <class Span>
void SoftwareRaster::walkSpans(const SDL_FPoint& p0, const SDL_FPoint& p1, const SDL_FPoint& p2, float cross,
                               Span&& span) {
    // Rows whose centres lie in [top, bottom): a centre on a flat top side is
    // in, one on a flat bottom side is out.
    const int rowTop = std::max(firstCentreFrom(p0.y, height_), rowFrom_);
    const int rowMiddle = std::clamp(firstCentreFrom(p1.y, height_), rowFrom_, rowTo_);
    const int rowBottom = std::min(firstCentreFrom(p2.y, height_), rowTo_);
    if (rowTop >= rowBottom) return;
    blank_.reset();

    const Edge longSide = edgeDown(p0, p2);
    const bool longOnLeft = cross > 0;
    auto rows = [&](int from, int to, const Edge& shortSide) {
        const Edge& left = longOnLeft ? longSide : shortSide;
        const Edge& right = longOnLeft ? shortSide : longSide;
        for (int y = from; y < to; ++y) {
            const float centre = static_cast<float>(y) + 0.5f;
            // Columns whose centres lie in [left, right): a centre on the left side is in.
            const int x0 = std::max(firstCentreFrom(left.at(centre), width_), colFrom_);
            const int x1 = std::min(firstCentreFrom(right.at(centre), width_), colTo_);
            if (x0 < x1) span(y, centre, x0, x1);
        }
    };
    if (rowTop < rowMiddle) rows(rowTop, rowMiddle, edgeDown(p0, p1));
    if (rowMiddle < rowBottom) rows(rowMiddle, rowBottom, edgeDown(p1, p2));
}

void SoftwareRaster::span(int y, int x0, int x1, std::uint32_t packed, SDL_Color colour, RasterBlend blend) {
    std::uint32_t* pixels = row(y);
    auto draw = [&](int from, int to) {
        if (blend == RasterBlend::Opaque)
            fillSpan(pixels + from, to - from, packed);
        else
            blendSpan(pixels + from, to - from, colour);
    };
    if (tiles_)
        tiles_->forEachMarkedSpan(y, x0, x1, draw);
    else
        draw(x0, x1);
}

void SoftwareRaster::fillTriangle(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, SDL_Color colour,
                                  RasterBlend blend) {
    if (!finite(a) || !finite(b) || !finite(c)) return;
    if (blend == RasterBlend::Blend && colour.a == 0) return;
    if (colour.a == 255) blend = RasterBlend::Opaque;
    const std::uint32_t packed = pack(colour);
    // The floor's own colour over a picture that is still only floor changes nothing.
    if (blank_ && blend == RasterBlend::Opaque && packed == *blank_) return;

    // Corners from the top down.
    const SDL_FPoint* p0 = &a;
    const SDL_FPoint* p1 = &b;
    const SDL_FPoint* p2 = &c;
    if (p1->y < p0->y) std::swap(p0, p1);
    if (p2->y < p1->y) std::swap(p1, p2);
    if (p1->y < p0->y) std::swap(p0, p1);

    // Twice the area, positive when the middle corner lies right of the long side.
    const float cross = (p1->x - p0->x) * (p2->y - p0->y) - (p1->y - p0->y) * (p2->x - p0->x);
    if (!(std::fabs(cross) > 0.0f)) return;

    walkSpans(*p0, *p1, *p2, cross, [&](int y, float, int x0, int x1) { span(y, x0, x1, packed, colour, blend); });
}

bool SoftwareRaster::fillConvex(const SDL_FPoint* corners, int count, SDL_Color colour, RasterBlend blend) {
    if (count < 3 || count > kMaxConvexCorners) return false;
    for (int i = 0; i < count; ++i)
        if (!finite(corners[i])) return false;
    // Convex: every corner turns the same way, and the outline goes down
    // once and up once (a star turns one way too, but goes up and down more).
    float area = 0;
    int turnsLeft = 0, turnsRight = 0, top = 0, bottom = 0;
    int firstWay = 0, way = 0, wayChanges = 0;  // of the sides going down (1) or up (-1); flat ones left out
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint& p = corners[i];
        // The next two corners, round past the last (no division: a frame checks some 20,000 polygons).
        const int j = i + 1 < count ? i + 1 : i + 1 - count, k = i + 2 < count ? i + 2 : i + 2 - count;
        const SDL_FPoint& q = corners[j];
        const SDL_FPoint& r = corners[k];
        const float turn = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
        turnsLeft += turn < 0 ? 1 : 0;
        turnsRight += turn > 0 ? 1 : 0;
        const int side = q.y > p.y ? 1 : q.y < p.y ? -1 : 0;
        if (side != 0) {
            if (firstWay == 0) firstWay = side;
            wayChanges += way != 0 && side != way ? 1 : 0;
            way = side;
        }
        area += p.x * q.y - q.x * p.y;
        if (p.y < corners[top].y) top = i;
        if (p.y > corners[bottom].y) bottom = i;
    }
    wayChanges += way != firstWay ? 1 : 0;  // round the last corner to the first
    if ((turnsLeft != count && turnsRight != count) || wayChanges > 2) return false;

    if (blend == RasterBlend::Blend && colour.a == 0) return true;
    if (colour.a == 255) blend = RasterBlend::Opaque;
    const std::uint32_t packed = pack(colour);
    if (blank_ && blend == RasterBlend::Opaque && packed == *blank_) return true;
    const int rowTop = std::max(firstCentreFrom(corners[top].y, height_), rowFrom_);
    const int rowBottom = std::min(firstCentreFrom(corners[bottom].y, height_), rowTo_);
    if (rowTop >= rowBottom) return true;
    blank_.reset();

    // Two chains of sides from the top corner down to the bottom one; on a
    // screen whose y grows downwards, a positive area turns clockwise, so the
    // chain that follows the corners' order is on the right.
    struct Chain {
        int step, at, next;
        Edge edge{};
        bool stale = true;
    };
    const int forward = area > 0 ? 1 : -1;
    Chain left{-forward, top, (top - forward + count) % count};
    Chain right{forward, top, (top + forward + count) % count};
    auto follow = [&](Chain& c, float centre) {
        // Down to the side whose rows hold this centre, [upper corner's y,
        // lower corner's y): flat sides are passed over.
        while (corners[c.next].y <= centre) {
            c.at = c.next;
            c.next = c.at + c.step;
            c.next = c.next < 0 ? c.next + count : c.next >= count ? c.next - count : c.next;
            c.stale = true;
        }
        if (c.stale) c.edge = edgeDown(corners[c.at], corners[c.next]);
        c.stale = false;
    };
    for (int y = rowTop; y < rowBottom; ++y) {
        const float centre = static_cast<float>(y) + 0.5f;
        follow(left, centre);
        follow(right, centre);
        const int x0 = std::max(firstCentreFrom(left.edge.at(centre), width_), colFrom_);
        const int x1 = std::min(firstCentreFrom(right.edge.at(centre), width_), colTo_);
        if (x0 < x1) span(y, x0, x1, packed, colour, blend);
    }
    return true;
}

void SoftwareRaster::fill(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                          RasterBlend blend) {
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    std::array<SDL_FPoint, kMaxConvexCorners> polygon;
    int i = 0;
    while (i + 2 < indexCount) {
        const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (!valid(i0) || !valid(i1) || !valid(i2)) {
            i += 3;
            continue;
        }
        // A fan, (a, b, c), (a, c, d), (a, d, e)..., is how a convex polygon
        // comes (faces, shadows, heads): filled whole, a row is one span
        // instead of one a triangle. Its triangles all take a's colour.
        int corners = 3, end = i + 3;
        polygon[0] = vertices[i0].position;
        polygon[1] = vertices[i1].position;
        polygon[2] = vertices[i2].position;
        while (end + 2 < indexCount && corners < kMaxConvexCorners && indices[end] == i0 &&
               indices[end + 1] == indices[end - 1] && valid(indices[end + 2])) {
            polygon[corners++] = vertices[indices[end + 2]].position;
            end += 3;
        }
        fillFan(polygon.data(), corners, vertices[i0].color, blend);
        i = end;
    }
}

void SoftwareRaster::fillFan(const SDL_FPoint* corners, int count, SDL_Color colour, RasterBlend blend) {
    if (count < 3) return;
    count = std::min(count, kMaxConvexCorners);
    // A fan wholly beside the rows drawn, above, below or off the sides,
    // covers no pixel centre there: passed over at the cost of its box
    // (two rasters filling one picture each pass over the other's half).
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (int k = 1; k < count; ++k) {
        left = std::min(left, corners[k].x);
        right = std::max(right, corners[k].x);
        top = std::min(top, corners[k].y);
        bottom = std::max(bottom, corners[k].y);
    }
    if (bottom <= static_cast<float>(rowFrom_) + 0.5f || top > static_cast<float>(rowTo_) - 0.5f ||
        right <= static_cast<float>(colFrom_) + 0.5f || left > static_cast<float>(colTo_) - 0.5f)
        return;
    if (count > 3 && fillConvex(corners, count, colour, blend)) return;
    // Not convex (a sliver rounded out of shape, say): its first triangle,
    // then the fan of the rest, which may be.
    fillTriangle(corners[0], corners[1], corners[2], colour, blend);
    if (count == 3) return;
    std::array<SDL_FPoint, kMaxConvexCorners> rest;
    rest[0] = corners[0];
    std::copy(corners + 2, corners + count, rest.begin() + 1);
    fillFan(rest.data(), count - 1, colour, blend);
}

}  // namespace desktop

namespace desktop {

void SoftwareRaster::fillShaded(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                                const Coverage* texture) {
    if (!finite(a.position) || !finite(b.position) || !finite(c.position)) return;
    auto same = [](const SDL_Color& x, const SDL_Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    if (!texture && same(a.color, b.color) && same(a.color, c.color)) {
        fillTriangle(a.position, b.position, c.position, a.color, RasterBlend::Blend);
        return;
    }
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    if (texture && (!texture->alpha || texture->width <= 0 || texture->height <= 0)) return;

    const SDL_Vertex* p0 = &a;
    const SDL_Vertex* p1 = &b;
    const SDL_Vertex* p2 = &c;
    if (p1->position.y < p0->position.y) std::swap(p0, p1);
    if (p2->position.y < p1->position.y) std::swap(p1, p2);
    if (p1->position.y < p0->position.y) std::swap(p0, p1);
    const float ex1 = p1->position.x - p0->position.x, ey1 = p1->position.y - p0->position.y;
    const float ex2 = p2->position.x - p0->position.x, ey2 = p2->position.y - p0->position.y;
    const float cross = ex1 * ey2 - ey1 * ex2;
    if (!(std::fabs(cross) > 0.0f)) return;

    // The anti-aliased fringes of the interface's shapes: one colour fading
    // out, so only the alpha changes across them. Thin and many (each
    // filled shape's outline), they take only that plane: the same levels
    // as the whole set of planes gives, where the others stand still.
    const bool oneRgb = a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
                        a.color.r == c.color.r && a.color.g == c.color.g && a.color.b == c.color.b;
    if (!texture && oneRgb) {
        const float a0 = p0->color.a, a1 = p1->color.a, a2 = p2->color.a;
        const float dxA = ((a1 - a0) * ey2 - (a2 - a0) * ey1) / cross;
        const float dyA = ((a2 - a0) * ex1 - (a1 - a0) * ex2) / cross;
        const std::uint32_t rgb = pack(a.color) & 0x00FFFFFFu;
        const auto stepA = static_cast<std::int32_t>(dxA * 65536.0f);
        walkSpans(p0->position, p1->position, p2->position, cross, [&](int y, float centre, int x0, int x1) {
            const float ox = static_cast<float>(x0) + 0.5f - p0->position.x, oy = centre - p0->position.y;
            std::int32_t level =
                static_cast<std::int32_t>(std::clamp(a0 + dxA * ox + dyA * oy, 0.0f, 255.0f) * 65536.0f) + 32768;
            std::uint32_t* p = row(y) + x0;
            for (int n = x1 - x0; n > 0; --n, ++p, level += stepA) {
                const auto alpha = static_cast<std::uint32_t>(std::clamp(level >> 16, 0, 255));
                if (alpha == 0) continue;
                const std::uint32_t w = alpha + (alpha >> 7), keep = 256 - w, d = *p;
                const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + (rgb & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
                const std::uint32_t g = (((d & 0x0000FF00u) * keep + (rgb & 0x0000FF00u) * w) >> 8) & 0x0000FF00u;
                *p = 0xFF000000u | rb | g;
            }
        });
        return;
    }

    // Each of the six values (red, green, blue, alpha, and the texel's column
    // and row) is a plane over the triangle: its value at the top corner and
    // how it changes a pixel right and a row down.
    enum { kR, kG, kB, kA, kU, kV, kValues };
    const float tw = texture ? static_cast<float>(texture->width) : 0.0f;
    const float th = texture ? static_cast<float>(texture->height) : 0.0f;
    auto values = [&](const SDL_Vertex& v, float* out) {
        out[kR] = v.color.r;
        out[kG] = v.color.g;
        out[kB] = v.color.b;
        out[kA] = v.color.a;
        out[kU] = v.tex_coord.x * tw;
        out[kV] = v.tex_coord.y * th;
    };
    float f0[kValues], f1[kValues], f2[kValues], dx[kValues], dy[kValues];
    values(*p0, f0);
    values(*p1, f1);
    values(*p2, f2);
    for (int k = 0; k < kValues; ++k) {
        dx[k] = ((f1[k] - f0[k]) * ey2 - (f2[k] - f0[k]) * ey1) / cross;
        dy[k] = ((f2[k] - f0[k]) * ex1 - (f1[k] - f0[k]) * ex2) / cross;
    }
    // The texture's coverage at (u, v) in texels, bilinear between the four
    // texels round it (a glyph laid 1:1 on the pixels hits texel centres and
    // reads its own texels exactly; one drawn smaller or larger reads smooth).
    const int lastColumn = texture ? texture->width - 1 : 0, lastRow = texture ? texture->height - 1 : 0;
    auto coverage = [&](float u, float v) {
        u = std::clamp(u - 0.5f, 0.0f, static_cast<float>(lastColumn));
        v = std::clamp(v - 0.5f, 0.0f, static_cast<float>(lastRow));
        const int x = static_cast<int>(u), y = static_cast<int>(v);  // non-negative: truncation is the floor
        const auto fx = static_cast<std::uint32_t>((u - static_cast<float>(x)) * 256.0f);
        const auto fy = static_cast<std::uint32_t>((v - static_cast<float>(y)) * 256.0f);
        const std::uint8_t* t = texture->alpha + static_cast<std::ptrdiff_t>(y) * texture->width + x;
        const int right = x < lastColumn ? 1 : 0;
        const std::ptrdiff_t down = y < lastRow ? texture->width : 0;
        const std::uint32_t top = t[0] * (256 - fx) + t[right] * fx;
        const std::uint32_t bottom = t[down] * (256 - fx) + t[down + right] * fx;
        return (top * (256 - fy) + bottom * fy + 32768) >> 16;
    };

    auto channel = [](std::int32_t level) { return static_cast<std::uint32_t>(std::clamp(level >> 16, 0, 255)); };
    auto blendPixel = [&](std::uint32_t* p, std::uint32_t alpha, const std::int32_t* level) {
        const std::uint32_t s = channel(level[kR]) << 16 | channel(level[kG]) << 8 | channel(level[kB]);
        const std::uint32_t w = alpha + (alpha >> 7), keep = 256 - w, d = *p;
        const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + (s & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((d & 0x0000FF00u) * keep + (s & 0x0000FF00u) * w) >> 8) & 0x0000FF00u;
        *p = 0xFF000000u | rb | g;
    };
    auto blendRgb = [](std::uint32_t* p, std::uint32_t alpha, std::uint32_t s) {
        const std::uint32_t w = alpha + (alpha >> 7), keep = 256 - w, d = *p;
        const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + (s & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((d & 0x0000FF00u) * keep + (s & 0x0000FF00u) * w) >> 8) & 0x0000FF00u;
        *p = 0xFF000000u | rb | g;
    };
    // Text is one colour a glyph: its level stands still along the row.
    const bool oneColour = same(a.color, b.color) && same(a.color, c.color);
    // A row's pixels, with the texture or without: two loops, so the untextured
    // one (the fringes) tests nothing of it.
    auto span = [&](std::uint32_t* p, int n, std::int32_t* level, const std::int32_t* step, float u, float t) {
        if (texture && oneColour) {
            const std::uint32_t a = channel(level[kA]);
            const std::uint32_t s = channel(level[kR]) << 16 | channel(level[kG]) << 8 | channel(level[kB]);
            // A glyph laid 1:1 on the pixels, each pixel's centre on a texel's:
            // the bilinear read is the texel itself.
            const float column = u - 0.5f, line = t - 0.5f;
            if (dx[kU] == 1.0f && dx[kV] == 0.0f && column >= 0.0f && line >= 0.0f && column == std::floor(column) &&
                line == std::floor(line) && column + static_cast<float>(n - 1) <= static_cast<float>(lastColumn) &&
                line <= static_cast<float>(lastRow)) {
                const std::uint8_t* texel =
                    texture->alpha + static_cast<std::ptrdiff_t>(line) * texture->width + static_cast<int>(column);
                for (int i = 0; i < n; ++i)
                    if (texel[i] != 0) {
                        const std::uint32_t alpha = ((a * texel[i] + 128) * 257) >> 16;  // a * t / 255
                        if (alpha != 0) blendRgb(p + i, alpha, s);
                    }
                return;
            }
            if (dx[kV] == 0.0f) {
                // An upright glyph: the texel row and its weight stand still
                // along the pixel row; only the column moves (coverage's sums).
                const float line = std::clamp(t - 0.5f, 0.0f, static_cast<float>(lastRow));
                const int y = static_cast<int>(line);
                const auto fy = static_cast<std::uint32_t>((line - static_cast<float>(y)) * 256.0f);
                const std::uint8_t* texels = texture->alpha + static_cast<std::ptrdiff_t>(y) * texture->width;
                const std::ptrdiff_t down = y < lastRow ? texture->width : 0;
                for (; n > 0; --n, ++p, u += dx[kU]) {
                    const float column = std::clamp(u - 0.5f, 0.0f, static_cast<float>(lastColumn));
                    const int x = static_cast<int>(column);
                    const std::uint8_t* tx = texels + x;
                    const int right = x < lastColumn ? 1 : 0;
                    if ((tx[0] | tx[right] | tx[down] | tx[down + right]) == 0) continue;  // no coverage
                    const auto fx = static_cast<std::uint32_t>((column - static_cast<float>(x)) * 256.0f);
                    const std::uint32_t upper = tx[0] * (256 - fx) + tx[right] * fx;
                    const std::uint32_t lower = tx[down] * (256 - fx) + tx[down + right] * fx;
                    const std::uint32_t cover = (upper * (256 - fy) + lower * fy + 32768) >> 16;
                    const std::uint32_t alpha = ((a * cover + 128) * 257) >> 16;
                    if (alpha != 0) blendRgb(p, alpha, s);
                }
                return;
            }
            for (; n > 0; --n, ++p, u += dx[kU], t += dx[kV]) {
                const std::uint32_t alpha = ((a * coverage(u, t) + 128) * 257) >> 16;
                if (alpha != 0) blendRgb(p, alpha, s);
            }
            return;
        }
        if (texture) {
            for (; n > 0; --n, ++p, u += dx[kU], t += dx[kV]) {
                const std::uint32_t alpha = ((channel(level[kA]) * coverage(u, t) + 128) * 257) >> 16;  // a * t / 255
                if (alpha != 0) blendPixel(p, alpha, level);
                for (int k = 0; k < 4; ++k) level[k] += step[k];
            }
            return;
        }
        for (; n > 0; --n, ++p) {
            const std::uint32_t alpha = channel(level[kA]);
            if (alpha != 0) blendPixel(p, alpha, level);
            for (int k = 0; k < 4; ++k) level[k] += step[k];
        }
    };

    walkSpans(p0->position, p1->position, p2->position, cross, [&](int y, float centre, int x0, int x1) {
        float v[kValues];
        const float ox = static_cast<float>(x0) + 0.5f - p0->position.x, oy = centre - p0->position.y;
        for (int k = 0; k < kValues; ++k) v[k] = f0[k] + dx[k] * ox + dy[k] * oy;
        // Along the row the colour steps in 16.16 fixed point (rounded to
        // the nearest level), the texel's place in floats.
        std::int32_t level[4], step[4];
        for (int k = kR; k <= kA; ++k) {
            level[k] = static_cast<std::int32_t>(std::clamp(v[k], 0.0f, 255.0f) * 65536.0f) + 32768;
            step[k] = static_cast<std::int32_t>(dx[k] * 65536.0f);
        }
        span(row(y) + x0, x1 - x0, level, step, v[kU], v[kV]);
    });
}

bool SoftwareRaster::blendTexels(int x, int y, int width, int height, const Coverage& texture, int u, int v,
                                 SDL_Color colour) {
    if (!texture.alpha || width <= 0 || height <= 0 || u < 0 || v < 0 || u + width > texture.width ||
        v + height > texture.height)
        return false;
    // The pixels drawn: the rectangle's, within the rows and columns drawn.
    const int left = std::max(x, colFrom_), right = std::min(x + width, colTo_);
    const int top = std::max(y, rowFrom_), bottom = std::min(y + height, rowTo_);
    if (left >= right || top >= bottom || colour.a == 0) return true;
    blank_.reset();
    const std::uint32_t a = colour.a;
    const std::uint32_t s = pack(colour) & 0x00FFFFFFu;
    // Each pixel as fillShaded blends it: alpha = a * t / 255 rounded, the
    // weight alpha + alpha / 128, each channel (d * (256 - w) + s * w) / 256.
    auto pixel = [&](std::uint32_t* p, std::uint32_t t) {
        const std::uint32_t alpha = ((a * t + 128) * 257) >> 16;
        if (alpha == 0) return;
        const std::uint32_t w = alpha + (alpha >> 7), keep = 256 - w, d = *p;
        const std::uint32_t rb = (((d & 0x00FF00FFu) * keep + (s & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
        const std::uint32_t g = (((d & 0x0000FF00u) * keep + (s & 0x0000FF00u) * w) >> 8) & 0x0000FF00u;
        *p = 0xFF000000u | rb | g;
    };
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i a16 = _mm_set1_epi16(static_cast<short>(a));
    const __m128i half = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#endif
    for (int row = top; row < bottom; ++row) {
        const std::uint8_t* texels =
            texture.alpha + static_cast<std::ptrdiff_t>(v + row - y) * texture.width + (u + left - x);
        std::uint32_t* p = this->row(row) + left;
        int n = right - left;
#if defined(__SSE2__)
        for (; n >= 4; n -= 4, p += 4, texels += 4) {
            std::int32_t four;
            std::memcpy(&four, texels, 4);
            if (four == 0) continue;
            // alpha = ((a * t + 128) * 257) >> 16, in 16-bit lanes (a * t + 128 < 65536).
            const __m128i t16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
            const __m128i alpha = _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(t16, a16), half), m257);
            const __m128i w = _mm_add_epi16(alpha, _mm_srli_epi16(alpha, 7));
            // Each pixel's weight over its four channels: (w0 x4, w1 x4) and (w2 x4, w3 x4).
            const __m128i ww = _mm_unpacklo_epi16(w, w);
            const __m128i wLo = _mm_unpacklo_epi32(ww, ww), wHi = _mm_unpackhi_epi32(ww, ww);
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
            const __m128i lo = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(dLo, _mm_sub_epi16(full, wLo)), _mm_mullo_epi16(s16, wLo)), 8);
            const __m128i hi = _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(dHi, _mm_sub_epi16(full, wHi)), _mm_mullo_epi16(s16, wHi)), 8);
            // A pixel of no alpha keeps what it had (its weight is 0: the same bits).
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
        }
#endif
        for (int i = 0; i < n; ++i) pixel(p + i, texels[i]);
    }
    return true;
}

}  // namespace desktop
