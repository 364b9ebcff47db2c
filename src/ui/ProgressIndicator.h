// A progress indicator: a value between a minimum and a maximum, and the text
// target that shows the value followed by a suffix ("42" + "/min").
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace ui {

class ProgressIndicator : public engine::Cloneable<ProgressIndicator> {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void setMinValue(float v) { min_ = v; }
    void setMaxValue(float v) { max_ = v; }
    // Kept between the minimum and the maximum.
    void setValue(float v);
    // 0 at the minimum, 1 at the maximum; 1 when the range is empty.
    float normalizedValue() const;

    // The text written after the value in the indicator's text target.
    const std::string& suffix() const { return suffix_; }
    void setSuffix(std::string suffix) { suffix_ = std::move(suffix); }
    // The value as the text target shows it: whole numbers, then the suffix.
    std::string displayText() const;

    std::string_view typeName() const override { return "ProgressIndicator"; }

private:
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    std::string suffix_;
};

}  // namespace ui
