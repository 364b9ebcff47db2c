#include "ui/ProgressIndicator.h"

#include <algorithm>
#include <cmath>

namespace ui {

void ProgressIndicator::setValue(float v) {
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    value_ = std::clamp(v, lo, hi);
}

float ProgressIndicator::normalizedValue() const {
    if (max_ <= min_) return 1.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

std::string ProgressIndicator::displayText() const {
    return std::to_string(static_cast<long long>(std::lround(value_))) + suffix_;
}

}  // namespace ui
