// A progress indicator: a value between a minimum and a maximum, drawn as a
// bar (its own graphic is the track, `fill` the filled part), and a text
// target that shows the value followed by a suffix ("42" + "/min").
#pragma once

#include <string>
#include <string_view>

#include "ui/ChildRef.h"
#include "ui/Graphic.h"
#include "ui/Text.h"

namespace ui {

class ProgressIndicator : public engine::Cloneable<ProgressIndicator, Graphic> {
public:
    ProgressIndicator() { raycastTarget = false; }

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    // Kept between the minimum and the maximum.
    void setValue(float v);
    // 0 at the minimum, 1 at the maximum; 1 when the range is empty.
    float normalizedValue() const;

    // The text written after the value in the indicator's text target.
    const std::string& suffix() const { return suffix_; }
    void setSuffix(std::string suffix);
    // The value as the text target shows it: whole numbers, then the suffix.
    std::string displayText() const;

    // The text that shows displayText() (none unless set).
    ChildRef<Text> textTarget;

    void start() override { showValue(); }
    void describe(DrawItem& item) const override;
    std::string_view typeName() const override { return "ProgressIndicator"; }

private:
    void showValue();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    std::string suffix_;
};

}  // namespace ui
