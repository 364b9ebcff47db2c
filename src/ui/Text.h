// A text widget: the text, its colour and outline, size and alignment, and
// whether the font shrinks to fit the box (never below minFontSize).
//
// A text given as a key (setTextKey) is shown translated through the
// interface's translator, and translated again when the language changes.
// The fitted size is worked out by the canvas layout through the text
// measurer (TextMeasurer.h), only when the text or its box changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/DeferredLayout.h"
#include "ui/DrawList.h"
#include "ui/Graphic.h"

namespace ui {

class Translator;

class Text : public engine::Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string text) : Text() { text_ = std::move(text); }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Shows the key's translation (see Translator); the key stays for later languages.
    void setTextKey(std::string key, const Translator* translator);
    const std::string& textKey() const { return key_; }
    // Translates the key again (after a language change); nothing without a key.
    void retranslate(const Translator* translator);

    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    float minFontSize() const { return minFontSize_; }
    void setMinFontSize(float size);
    bool bold = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f;  // canvas units; 0: no outline
    TextAlign align = TextAlign::Center;
    bool wrap = false;

    // The font is resized so that the whole text fits the element's box.
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void setResizeTextForBestFit(bool fit);

    // Works out the size the text is drawn at in a box of that size (canvas units).
    void fit(Vec2 box);
    // The smallest size it is ever drawn at, in canvas units (its canvas's
    // readable floor): above the font size and the shrink-to-fit limit alike.
    void setSizeFloor(float units);
    float sizeFloor() const { return floor_; }
    // The size as of the last fit (the font size itself before any).
    float fittedFontSize() const {
        settleLayout();
        return fitted_;
    }
    // The text does not fit its box even at the smallest size allowed.
    bool overflows() const {
        settleLayout();
        return overflows_;
    }

    void fitTo(Vec2 box, float sizeFloor) override {
        setSizeFloor(sizeFloor);
        fit(box);
    }
    void describe(DrawItem& item) const override;
    std::string_view typeName() const override { return "Text"; }

private:
    void changed() { fitFor_ = Vec2{-1.0f}; }

    std::string text_;
    std::string key_;
    float fontSize_ = 22.0f;
    float minFontSize_ = 10.0f;
    bool resizeTextForBestFit_ = false;
    float fitted_ = 22.0f;
    float floor_ = 0.0f;
    bool overflows_ = false;
    Vec2 fitFor_{-1.0f};        // the box of the last fit; negative: fit again
    unsigned fitMeasurer_ = 0;  // the measurer of the last fit (textMeasurerGeneration)
};

}  // namespace ui
