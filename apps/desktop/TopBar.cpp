/*
 * Builds two rounded bars in an ImGui draw list, one growing rightwards from the left margin and
 * one growing leftwards from the right margin, each as wide as its measured text needs. ImGui
 * paints shapes in the order they are added, so shadow, bar, icon and text go in from back to
 * front. Spacing and shapes scale with the picture's height, while text keeps its font's own size.
 */
#include "TopBar.h"

#include <imgui.h>

#include "FontSet.h"
#include "Palette.h"

namespace desktop {

void drawOutlinedText(ImDrawList& list, const FontSet& fonts, bool numberFont, float x, float y, unsigned fill,
                      unsigned outline, float outlinePx, const char* text) {
    ImFont* font = numberFont ? fonts.number : fonts.body;
    const float size = font->FontSize;
    // The diagonals use 0.7, close to 1/√2, so all eight copies lie about outlinePx from the text
    // and the outline is evenly thick.
    static constexpr float kDirs[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                          {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    for (const auto& d : kDirs)
        list.AddText(font, size, ImVec2(x + d[0] * outlinePx, y + d[1] * outlinePx), outline, text);
    // Added after the eight copies, so it covers their middles and leaves the rim.
    list.AddText(font, size, ImVec2(x, y), fill, text);
}

namespace {

void drawPill(ImDrawList& list, ImVec2 min, ImVec2 max, float s) {
    const float r = (max.y - min.y) * 0.5f;
    list.AddRectFilled(ImVec2(min.x, min.y + 3 * s), ImVec2(max.x, max.y + 3 * s), palette::kShadow, r);
    list.AddRectFilled(min, max, palette::kPill, r);
}

void drawCoin(ImDrawList& list, ImVec2 centre, float radius, float s) {
    list.AddCircleFilled(ImVec2(centre.x, centre.y + 2 * s), radius, palette::kShadow, 24);
    list.AddCircleFilled(centre, radius, palette::kCoinRim, 24);
    list.AddCircleFilled(centre, radius * 0.78f, palette::kMoney, 24);
    list.AddCircle(centre, radius * 0.52f, palette::kCoinRim, 24, 2.0f * s);
}

}  // namespace

void drawTopBar(ImDrawList& list, const FontSet& fonts, const TopBarValues& values, float width, float height) {
    // Lengths are given for a picture 720 high: at 1080, s is 1.5, the margin 18 and the bar 84.
    const float s = height / 720.0f;
    const float pad = 12 * s;
    const float barH = 56 * s;

    // Money: coin, amount, and the income per second under it.
    const ImVec2 moneySize = fonts.number->CalcTextSizeA(fonts.number->FontSize, 1e9f, 0, values.money.c_str());
    const ImVec2 incomeSize = fonts.small->CalcTextSizeA(fonts.small->FontSize, 1e9f, 0, values.incomePerSec.c_str());
    const float textW = std::max(moneySize.x, incomeSize.x);
    const ImVec2 left0(pad, pad);
    // Text starts barH + 2 from the pill's left edge (tx below), so the 22 leaves 20 free after
    // the wider line.
    const ImVec2 left1(pad + barH + textW + 22 * s, pad + barH);
    drawPill(list, left0, left1, s);
    drawCoin(list, ImVec2(left0.x + barH * 0.5f, left0.y + barH * 0.5f), barH * 0.36f, s);
    const float tx = left0.x + barH + 2 * s;
    drawOutlinedText(list, fonts, true, tx, left0.y + 1 * s, palette::kMoney, palette::kMoneyOutline, 2.0f * s,
                     values.money.c_str());
    list.AddText(fonts.small, fonts.small->FontSize, ImVec2(tx, left0.y + barH - incomeSize.y - 3 * s), palette::kWhite,
                 values.incomePerSec.c_str());

    // Diamonds.
    const ImVec2 diamondSize = fonts.number->CalcTextSizeA(fonts.number->FontSize, 1e9f, 0, values.diamonds.c_str());
    const ImVec2 iconSize = fonts.number->CalcTextSizeA(fonts.number->FontSize, 1e9f, 0, icon::kDiamond);
    // The 48 is 16 before the icon, 10 between icon and number, and 22 after the number; it has to
    // change along with the offsets 16 and 26 below.
    const float pillW = diamondSize.x + iconSize.x + 48 * s;
    const ImVec2 right0(width - pad - pillW, pad + 6 * s);
    const ImVec2 right1(width - pad, pad + barH - 6 * s);
    drawPill(list, right0, right1, s);
    const float cy = (right0.y + right1.y) * 0.5f;
    list.AddText(fonts.number, fonts.number->FontSize, ImVec2(right0.x + 16 * s, cy - iconSize.y * 0.5f),
                 palette::kDiamond, icon::kDiamond);
    drawOutlinedText(list, fonts, true, right0.x + 26 * s + iconSize.x, cy - diamondSize.y * 0.5f, palette::kWhite,
                     palette::kDiamondOutline, 2.0f * s, values.diamonds.c_str());
}

}  // namespace desktop
