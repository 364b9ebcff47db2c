/*
 * Paints the interface model through Dear ImGui draw lists. For each active canvas, draw lays it
 * out at the picture's size, collects its items into one reused list and paints them in that
 * order, so later items cover earlier ones. drawItem clips each item to its own rectangle,
 * branches on its kind and lets the style name choose colours and shapes. Image styles it does not
 * handle itself go to drawPanel, and what drawPanel refuses becomes a plain filled rectangle.
 * Sizes arrive in pixels, while fixed measures such as corner radii and shadow drops are
 * multiplied by the canvas's scale.
 */
#include "UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "FontSet.h"
#include "GuidePictures.h"
#include "Palette.h"
#include "ScreenIcons.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Text.h"
#include "ui/UserInterface.h"

namespace desktop {

namespace {

// Each channel is clamped to 0..1 before it is rounded to a byte, so out-of-range colours saturate
// instead of wrapping. The alpha is scaled before the clamp: alpha 0.8 with alphaScale 0.5 gives
// 0.4, which is byte 102.
ImU32 toImGui(const ui::Color& c, float alphaScale = 1.0f) {
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

// The alpha is rounded but not clamped, so callers must pass 0..1; 0.06 becomes 15 of 255.
ImU32 withAlpha(unsigned rgb, float alpha) {
    return palette::rgba(rgb, static_cast<unsigned>(std::lround(alpha * 255.0f)));
}

// substr stops at the end of a text shorter than the prefix, so such a text simply compares
// unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The font a text style reads in; bold for titles and numbers.
ImFont* fontFor(const FontSet& fonts, std::string_view style, bool bold) {
    // The title test comes first, so a bold title keeps the title font, while bold small text
    // moves to the number font.
    if (style == "title") return fonts.title;
    if (style == "number" || style == "money" || bold) return fonts.number;
    if (style == "small") return fonts.small;
    return fonts.body;
}

struct ButtonLook {
    unsigned normal, pressed;
};

// Gives the fill colours as 0xRRGGBB for the two states. drawItem asks for every button, but the
// none, ghost, tab and close styles leave before the answer is painted.
ButtonLook buttonLook(std::string_view style) {
    if (style == "button.secondary") return {0x3A86FF, 0x2F6FD6};
    if (style == "button.reward") return {0xFFB020, 0xE09A10};
    if (style == "button.round" || style == "button.page") return {0x3A86FF, 0x2F6FD6};
    if (style == "button.close") return {0xFFFFFF, 0xE6E9EE};
    return {0x34C759, 0x28A745};  // primary, and any other button
}

// A soft shadow: a few offset rounded rectangles of low alpha, 4 px down.
// The card over it hides the middle, so each layer is drawn as a ring around
// the card's edge rather than filled: a filled shape this big costs SDL's
// software renderer tens of milliseconds a frame (docs/performance.md).
void softShadow(ImDrawList& list, ImVec2 a, ImVec2 b, float radius, float s) {
    const float drop = 4 * s;
    for (int i = 1; i <= 3; ++i) {
        // At scale 1 the first layer has grow 1.5 and width 7.5, so in is 2.25. A stroke lies half
        // on each side of its path, so it reaches 1.5 px outside the dropped card edge and 6 px
        // inside it. The third layer reaches 4.5 px outside and the same 6 px inside. The layers
        // overlap near the card, which makes the shadow darker there and fainter outwards.
        const float grow = static_cast<float>(i) * 1.5f * s;
        // From inside the card (past the drop, so its top edge is covered too) out to the layer's edge.
        const float width = grow + drop + 2 * s;
        const float in = width * 0.5f - grow;
        list.AddRect(ImVec2(a.x + in, a.y + in + drop), ImVec2(b.x - in, b.y - in + drop), withAlpha(0x000000, 0.06f),
                     std::max(radius - in, 0.0f), 0, width);
    }
}

// A coin: rim, face and the inner ring, over its shadow.
void drawCoin(ImDrawList& list, ImVec2 centre, float radius, float s) {
    // Painted back to front: each smaller disc leaves a band of the one before it visible.
    list.AddCircleFilled(ImVec2(centre.x, centre.y + 2 * s), radius, palette::kShadow, 24);
    list.AddCircleFilled(centre, radius, palette::kCoinRim, 24);
    list.AddCircleFilled(centre, radius * 0.78f, palette::kMoney, 24);
    list.AddCircle(centre, radius * 0.52f, palette::kCoinRim, 24, 2.0f * s);
}

// Strokes the whole track first, then the filled part over it. Angles grow clockwise because y
// points down, so a fill of 0.25 runs from the top to the rightmost point. A fill above 1 stops at
// one full turn, and 0 or less leaves just the track.
void progressRing(ImDrawList& list, ImVec2 centre, float radius, float fill, ImU32 track, ImU32 colour, float width) {
    constexpr float kTop = -1.5707963f;
    list.PathArcTo(centre, radius, 0, 6.2831853f, 40);
    list.PathStroke(track, ImDrawFlags_Closed, width);
    if (fill <= 0) return;
    list.PathArcTo(centre, radius, kTop, kTop + 6.2831853f * std::min(fill, 1.0f), 40);  // clockwise from the top
    list.PathStroke(colour, 0, width);
}

}  // namespace

ui::Vec2 FontTextMeasurer::measure(std::string_view text, float fontSize, float wrapWidth) const {
    ImFont* font = fonts_.body;
    // Without a font or a positive size the text takes no room, and ImGui is not called with a
    // null font.
    if (!font || fontSize <= 0) return {0, 0};
    // The 1e9 maximum width means no cut-off; a wrapWidth of 0 or less turns wrapping off, so a
    // text then breaks only at its own line ends.
    const ImVec2 size =
        font->CalcTextSizeA(fontSize, 1e9f, wrapWidth > 0 ? wrapWidth : 0.0f, text.data(), text.data() + text.size());
    return {size.x, size.y};
}

UiPainter::~UiPainter() {
    // The installed measurer is a member of this painter, so it is withdrawn before that member is
    // destroyed. A painter that was never attached leaves the current measurer alone.
    if (attached_) ui::setTextMeasurer(nullptr);
}

void UiPainter::attach() {
    ui::setTextMeasurer(&measurer_);
    attached_ = true;
}

void UiPainter::draw(ImDrawList& list, float width, float height) {
    // Reset before the early return, so itemsDrawn() reports 0 when no interface is running.
    items_ = 0;
    ui::UserInterface* interface = ui::UserInterface::instance();
    if (!interface) return;
    for (ui::Canvas* canvas : interface->canvases()) {
        if (!canvas->isActiveAndEnabled()) continue;
        // Layout has to run before collect, so that the items carry rectangles for this picture
        // size. The list is cleared for each canvas because it is shared between them, while
        // items_ adds up over all of them.
        canvas->layout(ui::Vec2{width, height});
        drawList_.clear();
        canvas->collect(drawList_);
        for (const ui::DrawItem& item : drawList_.items) drawItem(list, item, drawList_.scale);
        items_ += static_cast<int>(drawList_.items.size());
    }
}

void UiPainter::drawText(ImDrawList& list, const ui::DrawItem& item, float scale) {
    if (item.text.empty() || item.fontSize <= 0) return;
    // The graphic may be null or of another type; the cast then gives null, and the text counts as
    // not bold and, for a price, as not belonging to a button.
    const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
    ImFont* font = fontFor(fonts_, item.style, text && text->bold);
    const float size = item.fontSize;
    const float wrap = item.wrap ? item.rect.width : 0.0f;
    const char* begin = item.text.data();
    const char* end = begin + item.text.size();
    ImVec2 box = font->CalcTextSizeA(size, 1e9f, wrap, begin, end);
    // A price shows the coin before it; the coin takes its room in the centring.
    const bool price = item.style == "price";
    // At font size 20 the coin is 16 px wide with a 5 px gap, so the box grows by 21. A 60 px
    // amount centred in a 200 px rectangle then starts its coin at 59 (59.5 floored) and its
    // digits at 80.
    const float coin = price ? size * 0.8f : 0.0f;
    if (price) box.x += coin + size * 0.25f;

    float x = item.rect.x, y = item.rect.y;
    using A = ui::TextAlign;
    // Moves the box horizontally; the alignments not named keep the left edge. A text wider than
    // its rectangle gets a negative offset, so it spills over both sides when centred and over the
    // left side when right-aligned.
    switch (item.align) {
        case A::Top:
        case A::Center:
        case A::Bottom:
            x += (item.rect.width - box.x) * 0.5f;
            break;
        case A::TopRight:
        case A::Right:
        case A::BottomRight:
            x += item.rect.width - box.x;
            break;
        default:
            break;
    }
    // The same for the vertical direction, where the alignments not named keep the top edge.
    switch (item.align) {
        case A::Left:
        case A::Center:
        case A::Right:
            y += (item.rect.height - box.y) * 0.5f;
            break;
        case A::BottomLeft:
        case A::Bottom:
        case A::BottomRight:
            y += item.rect.height - box.y;
            break;
        default:
            break;
    }
    // Whole-pixel positions keep the text sharp, and UiRaster's direct glyph path accepts only
    // rectangles that lie on whole pixels.
    x = std::floor(x);
    y = std::floor(y);
    const ImVec4 clip(item.clip.x, item.clip.y, item.clip.right(), item.clip.bottom());
    ImU32 fill = toImGui(item.color);
    ImU32 outline = toImGui(item.outlineColor);
    float outlineWidth = item.outlineWidth;
    if (price) {
        // The button is looked for on the direct parent of the text's object and no further up, so
        // a price nested deeper keeps the normal coin colours even when its button is disabled.
        const engine::SceneObject* holder = text ? text->sceneObject().parent() : nullptr;
        const auto* button = holder ? holder->getComponent<ui::Button>() : nullptr;
        const bool disabled = button && !button->interactable();
        const ImVec2 c(x + coin * 0.5f, y + box.y * 0.5f);
        list.AddCircleFilled(c, coin * 0.5f, disabled ? palette::rgba(0xD5DAE0) : palette::kCoinRim, 20);
        list.AddCircleFilled(c, coin * 0.38f, disabled ? palette::rgba(0xE6E9EE) : palette::kMoney, 20);
        // Takes the place of the text's own colour but keeps its alpha, so a fading price still
        // fades.
        if (disabled) fill = palette::rgba(0xF4F6F8, static_cast<unsigned>(255 * item.color.a));
        // Only now does x move on to the digits; the coin's centre above needed the start of the
        // whole box.
        x += coin + size * 0.25f;
    }
    // These colours replace the item's own, and the outline is at least 2 px at scale 1, though a
    // wider one set on the item is kept.
    if (item.style == "money") {
        fill = palette::kMoney;
        outline = palette::kMoneyOutline;
        outlineWidth = std::max(outlineWidth, 2.0f * scale);
    }
    // The outline is the same text drawn eight times around the final position. The diagonals use
    // 0.7, about 1/√2, so they lie as far out as the straight ones. The fill must come last to
    // cover the middle, and an outlined text costs nine text draws.
    if (outlineWidth > 0) {
        static constexpr float kDirs[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                              {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
        for (const auto& d : kDirs)
            list.AddText(font, size, ImVec2(x + d[0] * outlineWidth, y + d[1] * outlineWidth), outline, begin, end,
                         wrap, &clip);
    }
    list.AddText(font, size, ImVec2(x, y), fill, begin, end, wrap, &clip);
}

// The panels and tiles of the upgrade screens; false for a style that is not one of them.
bool UiPainter::drawPanel(ImDrawList& list, const ui::DrawItem& item, ImVec2 a, ImVec2 b, float s) {
    const std::string_view style = item.style;
    // An alpha of 0 is read as 1, so these styles show even when the widget's colour carries no
    // alpha.
    const float alpha = item.color.a > 0 ? item.color.a : 1.0f;
    // Fills the item's whole rectangle. The alpha is truncated here rather than rounded: 0.5 gives
    // 127.
    const auto pill = [&](unsigned rgb, float radius) {
        list.AddRectFilled(a, b, palette::rgba(rgb, static_cast<unsigned>(255 * alpha)), radius);
    };
    if (style == "row" || style == "row.new") {
        const bool fresh = style == "row.new";
        list.AddRectFilled(ImVec2(a.x, a.y + 2 * s), ImVec2(b.x, b.y + 2 * s), withAlpha(0x000000, 0.05f), 14 * s);
        pill(fresh ? 0xFFF6E0 : 0xF7F9FC, 14 * s);
        list.AddRect(a, b, palette::rgba(fresh ? 0xFFD58A : 0xE6E9EE, static_cast<unsigned>(255 * alpha)), 14 * s, 0,
                     1.5f * s);
    } else if (style == "pill.light") {
        pill(0xF1F4F8, 12 * s);
    } else if (style == "pill.max") {
        pill(0xEFE7FF, 14 * s);
    } else if (style == "pill.bonus") {
        // A radius of half the height turns the short sides into half circles.
        pill(0x34C759, (b.y - a.y) * 0.5f);
    } else if (style == "pill.owned") {
        pill(0xE3F7EA, 14 * s);
    } else if (style == "pill.level") {
        pill(0x3A86FF, (b.y - a.y) * 0.5f);
    } else if (style == "badge.blue" || style == "badge.green") {
        const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        list.AddCircleFilled(c, std::min(b.x - a.x, b.y - a.y) * 0.5f,
                             palette::rgba(style == "badge.blue" ? 0x3A86FF : 0x34C759), 24);
    } else if (style == "icon.tile" || style == "picture.tile") {
        const ScreenIcon icon = screenIcon(item.picture);
        const bool picture = style == "picture.tile";
        const unsigned rgb = picture ? icon.rgb : 0;
        // A picture tile takes its background from the icon table, an icon tile from the item's
        // own colour with its alpha unchanged.
        const ImU32 tile = picture ? palette::rgba(rgb, static_cast<unsigned>(255 * alpha)) : toImGui(item.color);
        const float radius = (b.y - a.y) * (picture ? 0.22f : 0.3f);
        if (picture)
            list.AddRectFilled(ImVec2(a.x, a.y + 3 * s), ImVec2(b.x, b.y + 3 * s), withAlpha(0, 0.10f), radius);
        list.AddRectFilled(a, b, tile, radius);
        if (picture)  // a lighter top half, like the buttons
            list.AddRectFilled(a, ImVec2(b.x, (a.y + b.y) * 0.5f), withAlpha(0xFFFFFF, 0.14f), radius,
                               ImDrawFlags_RoundCornersTop);
        // The glyph is 56% of the tile's height, so 56 px in a 100 px tile, and is centred by its
        // measured size. Without a glyph or a title font the bare tile remains.
        if (icon.glyph && fonts_.title) {
            ImFont* font = fonts_.title;
            const float size = (b.y - a.y) * 0.56f;
            const ImVec2 g = font->CalcTextSizeA(size, 1e9f, 0.0f, icon.glyph);
            list.AddText(font, size, ImVec2(std::floor((a.x + b.x - g.x) * 0.5f), std::floor((a.y + b.y - g.y) * 0.5f)),
                         withAlpha(0xFFFFFF, alpha), icon.glyph);
        }
    } else if (style == "pill.max4") {
        pill(0x8E5CF7, (b.y - a.y) * 0.5f);
    } else if (style == "pill.label") {
        list.AddRectFilled(a, b, palette::rgba(0x1F2937, static_cast<unsigned>(170 * alpha)), (b.y - a.y) * 0.5f);
    } else if (style == "pill.claim") {
        list.AddRectFilled(ImVec2(a.x, a.y + 3 * s), ImVec2(b.x, b.y + 3 * s), withAlpha(0x000000, 0.12f),
                           (b.y - a.y) * 0.5f);
        pill(0x34C759, (b.y - a.y) * 0.5f);
    } else if (style == "coin") {
        drawCoin(list, ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f), std::min(b.x - a.x, b.y - a.y) * 0.45f, s);
    } else if (style == "portrait") {
        drawPortrait(list, item.picture, a, b, s, alpha);
    } else if (style == "finger") {
        drawFinger(list, a, b, s, alpha);
    } else if (style == "logo") {
        drawLogo(list, item.picture, a, b, s, fonts_.title, fonts_.title, alpha);
    } else if (style == "scroll") {
        // the list's viewport: nothing of its own
    } else {
        // False sends drawItem on to its plain rectangle. The scroll branch above must therefore
        // return true although it draws nothing, or the viewport could be painted over.
        return false;
    }
    return true;
}

void UiPainter::drawItem(ImDrawList& list, const ui::DrawItem& item, float scale) {
    const float s = scale;
    ImVec2 a(item.rect.x, item.rect.y), b(item.rect.right(), item.rect.bottom());
    // The item's clip is intersected with the one already in force. The matching pop is at the end
    // of this method, so the cases below must leave with break and never with return.
    list.PushClipRect(ImVec2(item.clip.x, item.clip.y), ImVec2(item.clip.right(), item.clip.bottom()), true);
    const std::string_view style = item.style;
    switch (item.kind) {
        case ui::DrawKind::Text:
            drawText(list, item, s);
            break;
        case ui::DrawKind::Button:
        case ui::DrawKind::Toggle: {
            const ButtonLook look = buttonLook(style);
            const bool pressed = item.state == ui::ControlState::Pressed;
            const bool disabled = item.state == ui::ControlState::Disabled;
            // A button from 0 to 100 shrinks to 3 to 97. Everything drawn after this uses the
            // smaller rectangle, so shadow, radius and knob shrink with it.
            if (pressed) {  // pressed buttons shrink a little about their centre
                const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                a = ImVec2(c.x + (a.x - c.x) * 0.94f, c.y + (a.y - c.y) * 0.94f);
                b = ImVec2(c.x + (b.x - c.x) * 0.94f, c.y + (b.y - c.y) * 0.94f);
            }
            if (style == "button.none") break;  // a tap area over the whole screen: nothing shows
            if (style == "button.ghost") {      // a tap area over a card: only a press shows
                if (pressed) list.AddRectFilled(a, b, withAlpha(0x000000, 0.06f), 18 * s);
                break;
            }
            if (style == "button.tab") {  // a shop tab: white, the chosen one (disabled) lit blue with a bar
                const float r = 12 * s;
                list.AddRectFilled(ImVec2(a.x, a.y + 2 * s), ImVec2(b.x, b.y + 2 * s), withAlpha(0x000000, 0.06f), r);
                list.AddRectFilled(a, b, palette::rgba(disabled ? 0xDCEBFFu : pressed ? 0xEEF2F7u : 0xFFFFFFu), r);
                if (disabled)
                    list.AddRectFilled(a, ImVec2(a.x + 6 * s, b.y), palette::rgba(0x3A86FF), r,
                                       ImDrawFlags_RoundCornersLeft);
                break;
            }
            const bool round = style == "button.round" || style == "button.page" || style == "button.close";
            const float radius = round ? (b.y - a.y) * 0.5f : 14 * s;
            // A switch that is off is grey, so on and off differ by more than the knob.
            const bool switchedOff = item.kind == ui::DrawKind::Toggle && !item.on;
            // Grey wins over the pressed colour, so a switch that is off shows a press only by
            // shrinking.
            const unsigned base = disabled || switchedOff ? 0xB8C0C8u : pressed ? look.pressed : look.normal;
            list.AddRectFilled(ImVec2(a.x, a.y + 3 * s), ImVec2(b.x, b.y + 3 * s), withAlpha(0x000000, 0.12f), radius);
            if (style == "button.close") {  // a soft light disc on the coloured header
                list.AddRectFilled(a, b, withAlpha(0xFFFFFF, pressed ? 0.38f : 0.26f), radius);
                break;
            }
            list.AddRectFilled(a, b, palette::rgba(base), radius);
            // A lighter upper half gives the button its chunky look.
            if (!disabled)
                list.AddRectFilled(a, ImVec2(b.x, (a.y + b.y) * 0.5f), withAlpha(0xFFFFFF, 0.12f), radius,
                                   ImDrawFlags_RoundCornersTop);
            if (item.kind == ui::DrawKind::Toggle) {
                const float r = (b.y - a.y) * 0.38f;
                // The knob's centre stays half a height from the end it rests at: on a 60 by 30
                // switch it is at 45 when on and 15 when off, with a radius of 11.4.
                const float cx = item.on ? b.x - (b.y - a.y) * 0.5f : a.x + (b.y - a.y) * 0.5f;
                list.AddCircleFilled(ImVec2(cx, (a.y + b.y) * 0.5f), r, palette::kWhite, 24);
            }
            break;
        }
        case ui::DrawKind::Progress: {
            if (style == "ring") {
                const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                // The radius is cut by 3 px at scale 1, half of the 6 px stroke, so the ring's
                // outer edge just reaches the rectangle.
                const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f - 3 * s;
                progressRing(list, c, r, item.fill, withAlpha(0xFFFFFF, 0.35f), toImGui(item.color), 6 * s);
                break;
            }
            const float radius = (b.y - a.y) * 0.5f;
            list.AddRectFilled(a, b, palette::rgba(0xE6E9EE), radius);
            const float fill = std::clamp(item.fill, 0.0f, 1.0f);
            if (fill > 0) {
                // A 200 by 20 bar at 3% would be 6 px wide; it is drawn 20 px wide instead, as a
                // full round end. At exactly 0 nothing is drawn.
                const float w = std::max((b.x - a.x) * fill, b.y - a.y);  // never thinner than its own roundness
                // A default-constructed colour stands for none chosen and gives the bar's standard
                // orange.
                const ImU32 colour = item.color == ui::Color{} ? palette::rgba(0xFF9F0A) : toImGui(item.color);
                list.AddRectFilled(a, ImVec2(a.x + w, b.y), colour, radius);
            }
            break;
        }
        case ui::DrawKind::ScrollArea:
        case ui::DrawKind::Image: {
            if (style == "dim") {
                list.AddRectFilled(a, b, withAlpha(0x000000, 0.45f * item.color.a));
            } else if (startsWith(style, "card.header")) {
                // A header style with any other ending gets the blue of the plain header.
                const unsigned rgb = style == "card.header.reward"      ? 0xFFB020u
                                     : style == "card.header.legendary" ? 0x8E5CF7u
                                     : style == "card.header.task"      ? 0x34C759u
                                                                        : 0x3A86FFu;
                list.AddRectFilled(a, b, palette::rgba(rgb, static_cast<unsigned>(255 * item.color.a)), 18 * s,
                                   ImDrawFlags_RoundCornersTop);
            } else if (style == "card" || style == "card.task") {
                // The shadow goes first, because its rings reach under the card and the card has
                // to cover their inner part.
                softShadow(list, a, b, 18 * s, s);
                list.AddRectFilled(a, b, withAlpha(0xFFFFFF, 0.97f * item.color.a), 18 * s);
            } else if (style == "badge") {
                const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                list.AddCircleFilled(c, std::min(b.x - a.x, b.y - a.y) * 0.5f, palette::rgba(0xFF3B30), 24);
            } else if (style == "pill") {
                list.AddRectFilled(a, b, palette::kPill, (b.y - a.y) * 0.5f);
            } else if (drawPanel(list, item, a, b, s)) {
            } else if (item.kind == ui::DrawKind::Image && item.color.a > 0) {
                // Reached only by images whose style nothing above knows and whose colour is
                // visible; an unknown scroll area draws nothing. The fill cuts from the right:
                // 0.25 of a 200 px image leaves the left 50 px.
                const float fill = std::clamp(item.fill, 0.0f, 1.0f);
                list.AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * fill, b.y), toImGui(item.color), 8 * s);
            }
            break;
        }
    }
    list.PopClipRect();
}

}  // namespace desktop
