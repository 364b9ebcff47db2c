// The top bar of the desktop game until the main screen arrives: money and
// income per second on the left, diamonds on the right, drawn in the game's
// own number format over the station.
#pragma once

#include <string>

struct ImDrawList;

namespace desktop {

struct FontSet;

struct TopBarValues {
    std::string money;         // serializeNumber of the money
    std::string incomePerSec;  // "+ 1.2K / Sec"
    std::string diamonds;
};

// Draws the bar across the top of a width × height picture.
void drawTopBar(ImDrawList& list, const FontSet& fonts, const TopBarValues& values, float width, float height);

// Text with a solid outline, as the money is drawn.
void drawOutlinedText(ImDrawList& list, const FontSet& fonts, bool numberFont, float x, float y, unsigned fill,
                      unsigned outline, float outlinePx, const char* text);

}  // namespace desktop
