/*
 * Builds each picture from filled shapes laid back to front on the caller's draw list, so the
 * order of the calls decides what covers what. Positions and sizes are fractions of the rectangle
 * from a to b, while s scales shadows, gaps and line widths. Every tint passes through colour,
 * which lets one alpha fade a whole picture. Nothing is kept between calls, but arcs go through
 * the list's shared path, which must be filled or stroked before the next one starts.
 */
#include "GuidePictures.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "Palette.h"

namespace desktop {

namespace {

// The clamp comes before the conversion because a negative float turned into unsigned is
// undefined. The fraction is cut off, not rounded: alpha 0.5 gives 127.5 and so 127.
ImU32 colour(unsigned rgb, float alpha) {
    return palette::rgba(rgb, static_cast<unsigned>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Any name but "Guide/head_1" draws the guide in the cap; there is no failure for an unknown
// picture.
void drawPortrait(ImDrawList& list, std::string_view picture, ImVec2 a, ImVec2 b, float s, float alpha) {
    const bool engineer = picture == "Guide/head_1";
    // Half the shorter side keeps the badge round and inside a rectangle that is not square: 200
    // by 120 gives r = 60, centred at (100, 60) from a.
    const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f;
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    // A round badge with a white rim, over a soft shadow.
    list.AddCircleFilled(ImVec2(c.x, c.y + 4 * s), r, colour(0x000000, 0.12f * alpha), 48);
    list.AddCircleFilled(c, r, colour(0xFFFFFF, alpha), 48);
    // The smaller disc leaves 0.08 r of the white one showing as the rim, 4.8 pixels when r is 60.
    list.AddCircleFilled(c, r * 0.92f, colour(engineer ? 0x3A86FF : 0xFFB020, alpha), 48);
    // The clip is the square around the inner disc, narrowed by any clip already set. It is needed
    // for the shoulders, whose circle reaches 1.12 r + 0.78 r = 1.9 r below the centre and is cut
    // at 0.92 r.
    list.PushClipRect(ImVec2(c.x - r * 0.92f, c.y - r * 0.92f), ImVec2(c.x + r * 0.92f, c.y + r * 0.92f), true);
    // Shoulders in a uniform: a station blazer, or overalls.
    const unsigned cloth = engineer ? 0xF2994A : 0x2F6FA8;
    list.AddCircleFilled(ImVec2(c.x, c.y + r * 1.12f), r * 0.78f, colour(cloth, alpha), 40);
    list.AddTriangleFilled(ImVec2(c.x - r * 0.16f, c.y + r * 0.42f), ImVec2(c.x + r * 0.16f, c.y + r * 0.42f),
                           ImVec2(c.x, c.y + r * 0.66f), colour(0xFFFFFF, alpha));  // the collar
    // Neck and face.
    const unsigned skin = engineer ? 0xC68B59 : 0xF1C9A5;
    list.AddRectFilled(ImVec2(c.x - r * 0.13f, c.y + r * 0.1f), ImVec2(c.x + r * 0.13f, c.y + r * 0.46f),
                       colour(skin, alpha));
    // From here on the head is measured from face in units of fr, so moving or resizing these two
    // carries the hair, hat and features along.
    const ImVec2 face(c.x, c.y - r * 0.12f);
    const float fr = r * 0.42f;
    if (!engineer)  // long hair behind the face
        list.AddRectFilled(ImVec2(face.x - fr * 1.08f, face.y - fr * 0.3f),
                           ImVec2(face.x + fr * 1.08f, face.y + fr * 1.1f), colour(0x5A3A22, alpha), fr * 0.5f);
    list.AddCircleFilled(face, fr, colour(skin, alpha), 36);
    if (engineer) {
        // A yellow hard hat with its brim.
        list.PathArcTo(ImVec2(face.x, face.y - fr * 0.28f), fr * 1.02f, 3.14159f, 6.28318f, 24);
        list.PathFillConvex(colour(0xFFD34D, alpha));
        list.AddRectFilled(ImVec2(face.x - fr * 1.22f, face.y - fr * 0.36f),
                           ImVec2(face.x + fr * 1.22f, face.y - fr * 0.2f), colour(0xE0A21B, alpha), fr * 0.08f);
    } else {
        // A fringe and a blue cap with the station's badge.
        list.PathArcTo(ImVec2(face.x, face.y - fr * 0.1f), fr * 1.0f, 3.14159f, 6.28318f, 24);
        list.PathFillConvex(colour(0x5A3A22, alpha));
        // The cap must follow the fringe: the hair's arc peaks 1.1 fr above the face's centre and
        // the cap covers from 1.18 to 0.7 fr, leaving hair visible only below it, down to 0.1 fr.
        list.AddRectFilled(ImVec2(face.x - fr * 0.95f, face.y - fr * 1.18f),
                           ImVec2(face.x + fr * 0.95f, face.y - fr * 0.7f), colour(0x2F6FA8, alpha), fr * 0.2f);
        list.AddCircleFilled(ImVec2(face.x, face.y - fr * 0.94f), fr * 0.14f, colour(0xFFD34D, alpha), 12);
    }
    // Eyes, cheeks and a smile.
    const float eye = fr * 0.11f;
    list.AddCircleFilled(ImVec2(face.x - fr * 0.36f, face.y + fr * 0.08f), eye, colour(0x1F2937, alpha), 12);
    list.AddCircleFilled(ImVec2(face.x + fr * 0.36f, face.y + fr * 0.08f), eye, colour(0x1F2937, alpha), 12);
    list.AddCircleFilled(ImVec2(face.x - fr * 0.58f, face.y + fr * 0.36f), fr * 0.13f, colour(0xFF8A80, 0.6f * alpha),
                         12);
    list.AddCircleFilled(ImVec2(face.x + fr * 0.58f, face.y + fr * 0.36f), fr * 0.13f, colour(0xFF8A80, 0.6f * alpha),
                         12);
    // Angles 0.35 to 2.8 lie on the lower half of the circle, which makes the curve a smile. It is
    // stroked open, at least 1.5 pixels wide so that it survives a small s.
    list.PathArcTo(ImVec2(face.x, face.y + fr * 0.3f), fr * 0.32f, 0.35f, 2.8f, 16);
    list.PathStroke(colour(0x7A2E1F, alpha), 0, std::max(1.5f, 2.4f * s));
    // Pairs with the PushClipRect above; without it, whatever the caller draws next would stay cut
    // to the badge.
    list.PopClipRect();
}

void drawFinger(ImDrawList& list, ImVec2 a, ImVec2 b, float s, float alpha) {
    // A pointing hand, its fingertip at the top of the rectangle, a third in from the left.
    const float w = b.x - a.x, h = b.y - a.y;
    // The tip sits on the top edge, so the tap ring centred on it, of radius 0.216 w, rises above
    // the rectangle: about 22 pixels when w is 100.
    const ImVec2 tip(a.x + w * 0.3f, a.y);
    const ImU32 skin = colour(0xFFE0C2, alpha), line = colour(0x5A3E00, alpha);
    const float fw = w * 0.24f;  // the finger's width
    // One silhouette in one colour, made of three overlapping rounded rectangles widened by grow.
    // The finger's lower end is not grown because the fist already covers it.
    const auto hand = [&](ImU32 fill, float grow, ImVec2 shift) {
        const ImVec2 t(tip.x + shift.x, tip.y + shift.y);
        // The index finger.
        list.AddRectFilled(ImVec2(t.x - fw * 0.5f - grow, t.y - grow), ImVec2(t.x + fw * 0.5f + grow, t.y + h * 0.55f),
                           fill, fw * 0.5f + grow);
        // The fist with its folded fingers.
        list.AddRectFilled(ImVec2(t.x - fw * 0.5f - grow, t.y + h * 0.38f - grow),
                           ImVec2(t.x + w * 0.62f + grow, t.y + h * 0.92f + grow), fill, w * 0.16f + grow);
        // The thumb, resting on the left.
        list.AddRectFilled(ImVec2(t.x - fw * 1.1f - grow, t.y + h * 0.5f - grow),
                           ImVec2(t.x - fw * 0.2f + grow, t.y + h * 0.72f + grow), fill, fw * 0.45f + grow);
    };
    // Shadow, then the enlarged dark hand, then the skin at true size. Filling the whole hand last
    // hides the dark colour where the parts overlap, leaving an outline around the outside only.
    hand(colour(0x000000, 0.18f * alpha), 0, ImVec2(3 * s, 4 * s));
    hand(line, 2.2f * s, ImVec2(0, 0));
    hand(skin, 0, ImVec2(0, 0));
    // The folded fingers' creases and a cuff.
    for (int i = 1; i <= 2; ++i) {
        // Splits the fist to the right of the finger into thirds. With w = 100 the finger ends 12
        // right of the tip and the fist 62, so the creases fall at about 28.7 and 45.3.
        const float x = tip.x + fw * 0.5f + (w * 0.62f - fw * 0.5f) * static_cast<float>(i) / 3.0f;
        list.AddLine(ImVec2(x, tip.y + h * 0.42f), ImVec2(x, tip.y + h * 0.62f), line, std::max(1.0f, 1.6f * s));
    }
    list.AddRectFilled(ImVec2(tip.x - fw * 0.3f, tip.y + h * 0.86f), ImVec2(tip.x + w * 0.56f, b.y),
                       colour(0x3A86FF, alpha), 4 * s);
    // A tap ring at the fingertip.
    list.AddCircle(tip, fw * 0.9f, colour(0xFFFFFF, 0.8f * alpha), 24, std::max(1.5f, 3 * s));
}

// Either font may be null: without icons the disc has no bus, and without title only the badge is
// drawn.
void drawLogo(ImDrawList& list, std::string_view picture, ImVec2 a, ImVec2 b, float s, ImFont* title, ImFont* icons,
              float alpha) {
    const bool chinese = picture.substr(0, 7) == "Logo/cn";
    // The length test comes first because size() - 4 would wrap round on a shorter name and substr
    // would throw.
    const bool wide = picture.size() > 4 && picture.substr(picture.size() - 4) == "_pad";
    const float w = b.x - a.x, h = b.y - a.y;
    const char* name = chinese ? "放置车站" : "Idle Station";  // the words of kLogoWords
    const char* line2 = chinese ? "交通大亨" : "Transport Tycoon";
    // The badge: a bus in a sun-gold disc on a blue ribbon.
    const float disc = wide ? std::min(h * 0.36f, w * 0.16f) : std::min(w * 0.24f, h * 0.22f);
    // The wide logo is centred as a whole: the disc, then the words beside it.
    float wordsWidth = 0.0f;
    // The size formula here must match the wide case of nameSize below, or the group is centred by
    // a width it does not have. The 34 * s allows for the second line's indent and ribbon.
    if (title && wide) {
        const float size = std::min(h * 0.26f, w * 0.1f);
        wordsWidth = std::max(title->CalcTextSizeA(size, 1e9f, 0.0f, name).x,
                              title->CalcTextSizeA(size * 0.5f, 1e9f, 0.0f, line2).x + 34 * s);
    }
    // With w = 600, disc = 72, s = 1 and words 300 wide, the group takes 460 and starts 70 in. A
    // group too wide for the rectangle starts at its left edge.
    const float left = a.x + std::max(0.0f, (w - (2 * disc + 16 * s + wordsWidth)) * 0.5f);
    const ImVec2 dc = wide ? ImVec2(left + disc, a.y + h * 0.5f) : ImVec2(a.x + w * 0.5f, a.y + disc + 4 * s);
    list.AddCircleFilled(ImVec2(dc.x, dc.y + 5 * s), disc, colour(0x000000, 0.15f * alpha), 48);
    list.AddCircleFilled(dc, disc, colour(0xFFFFFF, alpha), 48);
    list.AddCircleFilled(dc, disc * 0.9f, colour(0xFFB020, alpha), 48);
    if (icons) {
        const char* bus = "\xef\x88\x87";  // Font Awesome's bus
        const float size = disc * 1.05f;
        const ImVec2 g = icons->CalcTextSizeA(size, 1e9f, 0.0f, bus);
        list.AddText(icons, size, ImVec2(dc.x - g.x * 0.5f, dc.y - g.y * 0.5f), colour(0xFFFFFF, alpha), bus);
    }
    if (!title) return;
    // The name, white with a dark blue outline, and the second line on a ribbon.
    const float nameSize = wide ? std::min(h * 0.26f, w * 0.1f) : std::min(h * 0.13f, w * 0.12f);
    const ImVec2 ns = title->CalcTextSizeA(nameSize, 1e9f, 0.0f, name);
    // Approximate height of the ribbon line with its spacing, used to centre both lines on the
    // disc in the wide layout.
    const float tagHeight = nameSize * 0.5f + 16 * s;
    const ImVec2 np = wide ? ImVec2(dc.x + disc + 16 * s, dc.y - (ns.y + tagHeight) * 0.5f)
                           : ImVec2(a.x + (w - ns.x) * 0.5f, dc.y + disc + 8 * s);
    // The name is drawn dark at eight offsets, then white on top. The diagonals use 0.7, since 0.7
    // times the square root of two is about 1, which keeps the outline near 3 * s all round.
    static constexpr float kRing[8][2] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                          {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};
    for (const auto& d : kRing)
        list.AddText(title, nameSize, ImVec2(np.x + d[0] * 3 * s, np.y + d[1] * 3 * s), colour(0x1B3A66, alpha), name);
    list.AddText(title, nameSize, np, colour(0xFFFFFF, alpha), name);
    const float tagSize = nameSize * 0.5f;
    const ImVec2 ts = title->CalcTextSizeA(tagSize, 1e9f, 0.0f, line2);
    const ImVec2 tp =
        wide ? ImVec2(np.x + 10 * s, np.y + ns.y + 8 * s) : ImVec2(a.x + (w - ts.x) * 0.5f, np.y + ns.y + 8 * s);
    // The corner radius is half the ribbon's height, giving round ends. It needs the measured text
    // size and must be drawn before the text.
    list.AddRectFilled(ImVec2(tp.x - 12 * s, tp.y - 4 * s), ImVec2(tp.x + ts.x + 12 * s, tp.y + ts.y + 4 * s),
                       colour(0x3A86FF, alpha), (ts.y + 8 * s) * 0.5f);
    list.AddText(title, tagSize, tp, colour(0xFFFFFF, alpha), line2);
}

}  // namespace desktop
