// The fonts of the desktop game, from Debian's packages: Noto Sans CJK (Latin,
// Cyrillic, Chinese and Korean in one family; the face picked by the
// language, so Chinese, Taiwanese and Korean texts get their own glyph shapes)
// with Font Awesome's icons merged in. The atlas holds only the glyphs the
// language's string table and the game's own texts use, so it stays small and
// quick to build; each font file is mapped once and shared by its sizes.
#pragma once

#include <string>

struct ImFont;

namespace desktop {

// Font Awesome 4.7 icons the game shows (UTF-8). The atlas holds these and
// the upgrade screens' pictures (ScreenIcons.cpp) and no other icon: a new
// icon is added to one of the two lists.
namespace icon {
inline constexpr const char* kDiamond = "\xef\x88\x99";  // U+F219
inline constexpr const char* kCog = "\xef\x80\x93";      // U+F013
inline constexpr const char* kClock = "\xef\x80\x97";    // U+F017
inline constexpr const char* kLock = "\xef\x80\xa3";     // U+F023
inline constexpr const char* kBus = "\xef\x88\x87";      // U+F207
}  // namespace icon

struct FontSet {
    ImFont* body = nullptr;    // 22 px at 720 lines
    ImFont* small = nullptr;   // 17 px
    ImFont* title = nullptr;   // 32 px bold
    ImFont* number = nullptr;  // 26 px bold, for money and counts
    float scale = 1.0f;
    std::string code;  // the language's table code the atlas was built for
    int glyphs = 0;    // distinct code points in the atlas

    bool fromCache = false;  // the atlas was read from the data folder, not built from the fonts

    // Builds the atlas into ImGui's current context for the language's table
    // code ("cn", "zh-rTW", ...) at scale (the window's height / 720). Needs
    // the engine (the string tables are read through it). Returns false, with
    // a message in error, when a font file is missing; ImGui's own font is
    // then used so the game still shows. Given a cache folder, an atlas kept
    // there from the same inputs is read instead of built (FontCache.h), and
    // one built is kept there. An atlas read so has no fonts to build again
    // from: build it without the cache before asking Dear ImGui for its
    // pixels once they are cleared.
    bool build(const std::string& tableCode, float scale, std::string& error, const std::string& cacheFolder = {});

    static const char* const kTextFontRegular;
    static const char* const kTextFontBold;
    static const char* const kIconFont;
};

}  // namespace desktop
