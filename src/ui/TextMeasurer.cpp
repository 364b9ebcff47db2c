#include "ui/TextMeasurer.h"

#include <algorithm>
#include <cstdint>

namespace ui {
namespace {

const TextMeasurer* gMeasurer = nullptr;
unsigned gGeneration = 0;

// The next code point of UTF-8 text; malformed bytes count as one character each.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
        ++i;
        return c;
    }
    std::uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += extra + 1;
    return cp;
}

bool isWide(std::uint32_t cp) { return cp >= 0x2E80; }

float advance(std::uint32_t cp) {
    if (cp == ' ') return 0.3f;
    return isWide(cp) ? 1.0f : 0.5f;
}

}  // namespace

Vec2 EstimatedTextMeasurer::measure(std::string_view text, float fontSize, float wrapWidth) const {
    // Greedy line filling in em units: a word (a run without spaces, or a
    // single wide character) goes to the next line when it would overflow.
    const float limit = wrapWidth > 0.0f ? wrapWidth / fontSize : 0.0f;
    float widest = 0.0f;
    float line = 0.0f;
    float word = 0.0f;
    float spaces = 0.0f;  // trailing spaces of the line, which do not widen it
    int lines = 1;
    auto breakLine = [&] {
        widest = std::max(widest, line - spaces);
        line = 0.0f;
        spaces = 0.0f;
        ++lines;
    };
    auto placeWord = [&] {
        if (word <= 0.0f) return;
        if (limit > 0.0f && line - spaces > 0.0f && line + word > limit) breakLine();
        line += word;
        word = 0.0f;
        spaces = 0.0f;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint32_t cp = nextCodePoint(text, i);
        if (cp == '\n') {
            placeWord();
            breakLine();
        } else if (cp == ' ') {
            placeWord();
            line += advance(cp);
            spaces += advance(cp);
        } else if (isWide(cp)) {
            placeWord();
            word = advance(cp);
            placeWord();
        } else {
            word += advance(cp);
        }
    }
    placeWord();
    widest = std::max(widest, line - spaces);
    return {widest * fontSize, lines * 1.2f * fontSize};
}

const TextMeasurer& textMeasurer() {
    static const EstimatedTextMeasurer estimate;
    return gMeasurer ? *gMeasurer : estimate;
}

void setTextMeasurer(const TextMeasurer* measurer) {
    gMeasurer = measurer;
    ++gGeneration;
}

unsigned textMeasurerGeneration() { return gGeneration; }

}  // namespace ui
