// The pictures of the tutorial and the loading screens, drawn from shapes
// (our own): the two guides' portraits ("Guide/head_0" Lily the manager,
// "Guide/head_1" Max the engineer), the pointing finger, and the game's logo
// ("Logo/en", "Logo/cn", and the tablet's wide "Logo/en_pad", "Logo/cn_pad").
#pragma once

#include <string_view>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace desktop {

// The logo's own words, for the font atlas.
inline constexpr const char* kLogoWords = "Idle Station Transport Tycoon 放置车站交通大亨";

// Each draws into the rectangle from a to b, s the picture's scale (pixels per 720-line unit).
void drawPortrait(ImDrawList& list, std::string_view picture, ImVec2 a, ImVec2 b, float s, float alpha);
void drawFinger(ImDrawList& list, ImVec2 a, ImVec2 b, float s, float alpha);
// The logo's words are in the title font (which carries the Chinese glyphs when the table is Chinese).
void drawLogo(ImDrawList& list, std::string_view picture, ImVec2 a, ImVec2 b, float s, ImFont* title, ImFont* icons,
              float alpha);

}  // namespace desktop
