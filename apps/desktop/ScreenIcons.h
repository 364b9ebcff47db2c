// The pictures of the upgrade screens, drawn from Font Awesome's glyphs: a
// screen names a picture ("Sprites/FacilityChildren/child_3/2", the icon of a
// value "icon:money") and this says which glyph stands for it and in which
// colour its tile is drawn (the facility's colour of the station view).
#pragma once

#include <string>
#include <string_view>

namespace desktop {

struct ScreenIcon {
    const char* glyph = nullptr;  // UTF-8; null when the picture is not one of ours
    unsigned rgb = 0x3A86FF;      // the tile's colour
};

// The sign of a mood picture ("火车生气", the train's): the glyph of the place a
// passenger is angry at, on the colour of its kind; none for the plain "angry".
ScreenIcon moodIcon(std::string_view picture);
// "icon:NAME" gives the named glyph; facility and building pictures the glyph of their kind.
ScreenIcon screenIcon(std::string_view picture);
// Every glyph screenIcon can give, one after another (UTF-8): the font atlas
// holds these of Font Awesome's icons and no others.
std::string screenIconGlyphs();

}  // namespace desktop
