/*
 * Holds a text widget's content and font settings and works out the size it is drawn at. Setters
 * here that affect the fit mark the last one stale through changed(), so the next fit() measures
 * again; with the same box and measurer it otherwise returns at once. describe() copies the fitted
 * size without measuring.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

#include "ui/TextMeasurer.h"
#include "ui/Translator.h"

namespace ui {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    changed();
}

void Text::setTextKey(std::string key, const Translator* translator) {
    key_ = std::move(key);
    retranslate(translator);
}

void Text::retranslate(const Translator* translator) {
    if (key_.empty()) return;
    setText(translator ? translator->translate(key_) : key_);
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    fitted_ = size;
    changed();
}

void Text::setMinFontSize(float size) {
    minFontSize_ = size;
    changed();
}

void Text::setResizeTextForBestFit(bool fit) {
    resizeTextForBestFit_ = fit;
    changed();
}

void Text::setSizeFloor(float units) {
    // The negated test turns away NaN as well as negatives; an unchanged floor returns early, so
    // repeated layouts keep the cached fit.
    if (!(units >= 0.0f) || units == floor_) return;
    floor_ = units;
    changed();
}

void Text::fit(Vec2 box) {
    if (box == fitFor_ && fitMeasurer_ == textMeasurerGeneration()) return;
    fitFor_ = box;
    fitMeasurer_ = textMeasurerGeneration();
    const TextMeasurer& m = textMeasurer();
    const float wrapWidth = wrap ? box.x : 0.0f;
    auto fits = [&](float size) {
        const Vec2 s = m.measure(text_, size, wrapWidth);
        return s.x <= box.x + 0.01f && s.y <= box.y + 0.01f;
    };
    const float size = std::max(fontSize_, floor_);
    fitted_ = size;
    if (fits(size)) {
        overflows_ = false;
        return;
    }
    if (!resizeTextForBestFit_) {
        overflows_ = true;
        return;
    }
    // The largest whole size that fits, searched between the two limits.
    int lo = static_cast<int>(std::ceil(std::max(std::min(minFontSize_, fontSize_), floor_)));
    // Keeps hi from falling below lo when the floor is fractional: with size and floor both 12.5,
    // lo is 13 but floor(size) is 12.
    int hi = std::max(lo, static_cast<int>(std::floor(size)));
    if (!fits(static_cast<float>(lo))) {
        fitted_ = static_cast<float>(lo);
        overflows_ = true;
        return;
    }
    while (lo < hi) {
        // Rounding up lets lo = mid always advance: for lo 10 and hi 11, rounding down would give
        // 10 again and never end.
        const int mid = (lo + hi + 1) / 2;
        if (fits(static_cast<float>(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    fitted_ = static_cast<float>(lo);
    overflows_ = false;
}

void Text::describe(DrawItem& item) const {
    item.kind = DrawKind::Text;
    item.text = text_;
    item.fontSize = fitted_;
    item.outlineColor = outlineColor;
    item.outlineWidth = outlineWidth;
    item.align = align;
    item.wrap = wrap;
    item.bold = bold;
}

}  // namespace ui
