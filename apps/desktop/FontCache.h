// The font atlas kept on disk in the data folder between runs: rasterising
// the glyphs of a Chinese or Korean string table at four sizes is most of
// the fonts' part of the start, and the same every run until the table, the
// fonts, the scale or Dear ImGui change. The file holds the atlas's pixels
// and each font's glyphs, with the key they were built for (those inputs,
// the font files' sizes and times included); a file of another key, or one
// damaged or cut short, is not used (the atlas is built from the fonts and
// the file written again).
#pragma once

#include <string>

struct ImFontAtlas;

namespace desktop {

// The atlas's fonts and pixels as built, under key, into path (written aside
// and moved over it). False, with a message in error, when it cannot be.
bool saveFontCache(const std::string& path, const std::string& key, ImFontAtlas& atlas, std::string& error);
// The atlas made again from the file: its fonts in the order they were built,
// its pixels ready. False, leaving the atlas cleared, when the file is
// missing (error empty), of another key, or damaged (error says how).
bool loadFontCache(const std::string& path, const std::string& key, ImFontAtlas& atlas, std::string& error);

}  // namespace desktop
