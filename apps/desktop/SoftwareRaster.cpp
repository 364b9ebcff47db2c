#include "SoftwareRaster.h"

#include <algorithm>
#include <cmath>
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
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    own_.resize(static_cast<std::size_t>(width_) * height_);
    pixels_ = own_.data();
    stride_ = width_;
}

void SoftwareRaster::attach(std::uint32_t* pixels, int width, int height, int pitch) {
    blank_.reset();
    const bool usable = pixels && width > 0 && height > 0 && pitch >= width * 4 && pitch % 4 == 0;
    pixels_ = usable ? pixels : nullptr;
    width_ = usable ? width : 0;
    height_ = usable ? height : 0;
    stride_ = usable ? pitch / 4 : 0;
}

void SoftwareRaster::clear(SDL_Color colour) {
    blank_ = pack(colour);
    if (stride_ == width_) {
        fillSpan(pixels_, width_ * height_, *blank_);
        return;
    }
    for (int y = 0; y < height_; ++y) fillSpan(row(y), width_, *blank_);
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

    // Rows whose centres lie in [top, bottom): a centre on a flat top side is
    // in, one on a flat bottom side is out.
    const int rowTop = firstCentreFrom(p0->y, height_);
    const int rowMiddle = firstCentreFrom(p1->y, height_);
    const int rowBottom = firstCentreFrom(p2->y, height_);
    if (rowTop >= rowBottom) return;
    blank_.reset();

    const Edge longSide = edgeDown(*p0, *p2);
    const bool longOnLeft = cross > 0;
    auto rows = [&](int from, int to, const Edge& shortSide) {
        const Edge& left = longOnLeft ? longSide : shortSide;
        const Edge& right = longOnLeft ? shortSide : longSide;
        for (int y = from; y < to; ++y) {
            const float centre = static_cast<float>(y) + 0.5f;
            // Columns whose centres lie in [left, right): a centre on the left side is in.
            const int x0 = firstCentreFrom(left.at(centre), width_);
            const int x1 = firstCentreFrom(right.at(centre), width_);
            if (x0 >= x1) continue;
            std::uint32_t* pixels = row(y);
            if (blend == RasterBlend::Opaque)
                fillSpan(pixels + x0, x1 - x0, packed);
            else
                blendSpan(pixels + x0, x1 - x0, colour);
        }
    };
    if (rowTop < rowMiddle) rows(rowTop, rowMiddle, edgeDown(*p0, *p1));
    if (rowMiddle < rowBottom) rows(rowMiddle, rowBottom, edgeDown(*p1, *p2));
}

void SoftwareRaster::fill(const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                          RasterBlend blend) {
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        fillTriangle(vertices[i0].position, vertices[i1].position, vertices[i2].position, vertices[i0].color, blend);
    }
}

}  // namespace desktop
