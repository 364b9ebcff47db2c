/*
 * Keeps a number within two limits and turns it into a fill fraction for the renderer and rounded
 * text for an optional label. Changes of value, limit or suffix end in showValue, which pushes the
 * text; the fill is computed afresh in describe.
 */
#include "ui/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

#include "ui/DrawList.h"
#include "ui/Text.h"

namespace ui {

void ProgressIndicator::setMinValue(float v) {
    min_ = v;
    setValue(value_);
}

void ProgressIndicator::setMaxValue(float v) {
    max_ = v;
    setValue(value_);
}

void ProgressIndicator::setValue(float v) {
    // Limits set one at a time can cross for a moment, and std::clamp is undefined when low
    // exceeds high, so they are ordered first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    value_ = std::clamp(v, lo, hi);
    showValue();
}

void ProgressIndicator::setSuffix(std::string suffix) {
    suffix_ = std::move(suffix);
    showValue();
}

float ProgressIndicator::normalizedValue() const {
    if (max_ <= min_) return 1.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

std::string ProgressIndicator::displayText() const {
    // lround takes halves away from zero: 41.5 with "/min" reads "42/min".
    return std::to_string(static_cast<long long>(std::lround(value_))) + suffix_;
}

void ProgressIndicator::showValue() {
    if (!textTarget.isSet()) return;
    if (Text* t = textTarget.get(sceneObject())) t->setText(displayText());
}

void ProgressIndicator::describe(DrawItem& item) const {
    item.kind = DrawKind::Progress;
    item.fill = normalizedValue();
}

}  // namespace ui
