// A UI text element: the text it shows and whether its font shrinks to fit its
// box. Layout and drawing are the front end's; this holds what the game sets.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace ui {

class Text : public engine::Cloneable<Text> {
public:
    Text() = default;
    explicit Text(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The font is resized so that the whole text fits the element's box.
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void setResizeTextForBestFit(bool fit) { resizeTextForBestFit_ = fit; }

    std::string_view typeName() const override { return "Text"; }

private:
    std::string text_;
    bool resizeTextForBestFit_ = false;
};

}  // namespace ui
