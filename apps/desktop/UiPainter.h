// Draws the game's screens: every canvas of the interface model (src/ui),
// laid out for the picture, through Dear ImGui's draw lists under the game's
// own theme. The model says what and where (rectangles in pixels, texts,
// states, style names); the theme here says how it looks:
//
//   card, card.header, card.header.reward, card.header.legendary, dim,
//   button.primary, button.secondary, button.reward, button.round, badge,
//   bar, ring, pill, and for texts title, body, small, number, money; the
//   upgrade screens' row, row.new, pill.light, pill.max, pill.bonus,
//   pill.owned, pill.level, badge.blue, badge.green, scroll, icon.tile and
//   picture.tile (glyphs by picture name, ScreenIcons.h), button.page,
//   button.close, and price (a coin before the amount, grey when its button
//   is disabled).
//
// A style it does not know falls back to the plain look of its kind (a
// rounded panel in the widget's colour, a grey bar), so a screen is never
// invisible. Texts are measured with the same fonts (setTextMeasurer), so
// layout, wrapping and shrink-to-fit agree with what is drawn.
#pragma once

#include <string_view>

#include "ui/DrawList.h"
#include "ui/TextMeasurer.h"

struct ImDrawList;
struct ImVec2;

namespace desktop {

struct FontSet;

class FontTextMeasurer final : public ui::TextMeasurer {
public:
    explicit FontTextMeasurer(const FontSet& fonts) : fonts_(fonts) {}
    ui::Vec2 measure(std::string_view text, float fontSize, float wrapWidth) const override;

private:
    const FontSet& fonts_;
};

class UiPainter {
public:
    explicit UiPainter(const FontSet& fonts) : fonts_(fonts), measurer_(fonts) {}
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Installs the font measurer into the interface model.
    void attach();
    // Lays out and draws every canvas of the running interface for a picture of this size.
    void draw(ImDrawList& list, float width, float height);
    int itemsDrawn() const { return items_; }

private:
    void drawItem(ImDrawList& list, const ui::DrawItem& item, float scale);
    void drawText(ImDrawList& list, const ui::DrawItem& item, float scale);
    bool drawPanel(ImDrawList& list, const ui::DrawItem& item, ImVec2 a, ImVec2 b, float scale);

    const FontSet& fonts_;
    FontTextMeasurer measurer_;
    ui::DrawList drawList_;
    bool attached_ = false;
    int items_ = 0;
};

}  // namespace desktop
