// How wide and tall a text is at a font size: the seam through which the
// renderer's fonts decide where texts wrap and how far they shrink to fit.
// Without a renderer the estimate below is used, which is close enough for
// layout tests: Latin and Cyrillic letters half an em wide, Chinese and
// Korean ones a whole em, lines 1.2 em apart.
#pragma once

#include <string_view>

#include "ui/Geometry.h"

namespace ui {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The size of the text's box; with wrapWidth > 0 lines break at spaces
    // (or anywhere in Chinese and Korean) to stay within it.
    virtual Vec2 measure(std::string_view text, float fontSize, float wrapWidth) const = 0;
};

class EstimatedTextMeasurer final : public TextMeasurer {
public:
    Vec2 measure(std::string_view text, float fontSize, float wrapWidth) const override;
};

// The measurer in use: the one set, or the estimate.
const TextMeasurer& textMeasurer();
// Set by the renderer; null returns to the estimate. Every text is fitted
// again at the next layout.
void setTextMeasurer(const TextMeasurer* measurer);
// Counts the changes of measurer (texts compare it with their last fit's).
unsigned textMeasurerGeneration();

}  // namespace ui
