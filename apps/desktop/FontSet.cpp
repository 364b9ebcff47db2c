#include "FontSet.h"

#include "GuidePictures.h"

#include <fcntl.h>
#include <imgui.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "FontCache.h"
#include "ScreenIcons.h"
#include "content/TextManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace desktop {

const char* const FontSet::kTextFontRegular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* const FontSet::kTextFontBold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const char* const FontSet::kIconFont = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

namespace {

// The face of the collection a language's texts read best in.
int faceFor(const std::string& tableCode) {
    if (tableCode == "ko") return 1;      // Korean
    if (tableCode == "zh-rTW") return 3;  // Traditional Chinese
    return 2;                             // Simplified Chinese; Latin and Cyrillic are the same in every face
}

void addUtf8(ImFontGlyphRangesBuilder& builder, const std::string& text) { builder.AddText(text.c_str()); }

// A font file's bytes, mapped once for the whole run and shared by every size
// made from it: the atlas reads only the tables and glyphs it needs, so a
// 20 MB collection costs the pages of one face's glyphs in use. Where the file
// cannot be mapped it is read whole, still once.
struct FontFile {
    void* data = nullptr;
    int size = 0;
    std::vector<char> read;  // the bytes, when not mapped
};

const FontFile* fontFile(const char* path) {
    static std::map<std::string, FontFile> files;  // for the whole run: the atlas keeps pointers into them
    auto [it, added] = files.try_emplace(path);
    FontFile& f = it->second;
    if (!added) return f.data ? &f : nullptr;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1LL << 31)) {
        void* mapped = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            f.data = mapped;
            f.size = static_cast<int>(st.st_size);
        }
    }
    if (fd >= 0) ::close(fd);
    if (!f.data) {
        std::ifstream in(path, std::ios::binary);
        f.read.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!f.read.empty()) {
            f.data = f.read.data();
            f.size = static_cast<int>(f.read.size());
        }
    }
    return f.data ? &f : nullptr;
}

// A size of a font file: the atlas borrows the shared bytes. Dear ImGui
// copies the whole file for each size unless it is told it owns the bytes;
// it is told so while the font is added, and told otherwise at once, so it
// never frees them.
ImFont* addFont(ImFontAtlas& atlas, const char* path, float px, ImFontConfig config, const ImWchar* ranges) {
    const FontFile* file = fontFile(path);
    if (!file) return nullptr;
    config.FontDataOwnedByAtlas = true;
    ImFont* font = atlas.AddFontFromMemoryTTF(file->data, file->size, px, &config, ranges);
    if (!atlas.ConfigData.empty() && atlas.ConfigData.back().FontData == file->data)
        atlas.ConfigData.back().FontDataOwnedByAtlas = false;
    return font;
}

constexpr ImWchar kFirstIcon = 0xf000, kLastIcon = 0xf2e0;  // Font Awesome 4.7's code points

// The icons the interface files write in their texts (Font Awesome's code
// points, as UTF-8 or as \u escapes) added to builder; false when the
// folder cannot be read.
bool addInterfaceIcons(ImFontGlyphRangesBuilder& builder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::path(engine::Resources::root()) / "ui";
    fs::directory_iterator it(folder, error);
    if (error) return false;
    auto add = [&](unsigned c) {
        if (c >= kFirstIcon && c <= kLastIcon) builder.AddChar(static_cast<ImWchar>(c));
    };
    auto hex = [](char ch) {
        return ch >= '0' && ch <= '9'   ? ch - '0'
               : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
               : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                        : -1;
    };
    for (const fs::directory_entry& entry : it) {
        if (entry.path().extension() != ".json") continue;
        // Read whole at once: a character at a time, the files' megabyte cost milliseconds at every start.
        std::ifstream in(entry.path(), std::ios::binary | std::ios::ate);
        if (!in) return false;
        std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
        in.seekg(0);
        if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) return false;
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            const auto b0 = static_cast<unsigned char>(text[i]);
            if (b0 == 0xEF) {  // three bytes from U+F000: 1110 1111, 10xx xxxx, 10xx xxxx
                const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
                if ((b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) add(0xF000u | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu));
            } else if (b0 == '\\' && text[i + 1] == 'u' && i + 5 < text.size()) {
                unsigned c = 0;
                bool ok = true;
                for (std::size_t k = i + 2; k < i + 6 && ok; ++k) {
                    const int d = hex(text[k]);
                    ok = d >= 0;
                    c = c * 16 + static_cast<unsigned>(std::max(d, 0));
                }
                if (ok) add(c);
            }
        }
    }
    return true;
}

// What the atlas is built from, all of it: a kept atlas of another key is
// built again. Raise the first number when the atlas is made otherwise.
template <class Size>
std::string cacheKey(const std::string& tableCode, float scale, const ImVector<ImWchar>& ranges,
                     const ImVector<ImWchar>& iconRanges, const Size* sizes, std::size_t count) {
    std::uint32_t scaleBits = 0;
    std::memcpy(&scaleBits, &scale, sizeof scaleBits);
    std::string key = "1 imgui " IMGUI_VERSION " table " + tableCode + " face " + std::to_string(faceFor(tableCode)) +
                      " scale " + std::to_string(scaleBits);
    for (const char* path : {FontSet::kTextFontRegular, FontSet::kTextFontBold, FontSet::kIconFont}) {
        std::error_code e;
        const auto bytes = std::filesystem::file_size(path, e);
        const auto time = std::filesystem::last_write_time(path, e).time_since_epoch().count();
        key += std::string(" ") + path + " " + std::to_string(e ? 0 : bytes) + " " + std::to_string(e ? 0 : time);
    }
    for (std::size_t i = 0; i < count; ++i)
        key += " size " + std::to_string(sizes[i].px) + (sizes[i].icons ? "+icons" : "");
    key += " ranges";
    for (const ImWchar c : ranges) key += " " + std::to_string(c);
    key += " icons";
    for (const ImWchar c : iconRanges) key += " " + std::to_string(c);
    return key;
}

}  // namespace

bool FontSet::build(const std::string& tableCode, float scaleIn, std::string& error, const std::string& cacheFolder) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    scale = scaleIn;
    code = tableCode;
    fromCache = false;
    body = small = title = number = nullptr;

    for (const char* file : {kTextFontRegular, kTextFontBold, kIconFont}) {
        if (!std::filesystem::exists(file)) {
            error = std::string("font missing: ") + file + " (scripts/setup.sh installs it)";
            body = small = title = number = io.Fonts->AddFontDefault();
            return false;
        }
    }

    // Every character of the language's string table, plus what the game
    // writes itself (numbers, units, signs); a language switch builds the
    // atlas again (DesktopGame), so it never shows a missing glyph.
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    try {
        // The table the game has loaded when it is this one, else read for the atlas.
        using PassengerOrvellan::TextManager;
        const std::string resource = "strings_" + tableCode;
        const bool loaded = TextManager::created() && TextManager::instance().resourceName() == resource;
        const TextManager::Table read = loaded ? TextManager::Table() : TextManager::ReadTable(resource);
        for (const auto& [key, text] : loaded ? TextManager::instance().table() : read) addUtf8(builder, text);
    } catch (const std::exception&) {
        // A damaged table stops the game before this; one that cannot be
        // read here only costs its glyphs.
    }
    addUtf8(builder, "0123456789.,:+-x/ KMBTabcdefghijklmnopqrstuvwxyz×");
    addUtf8(builder, kLogoWords);
    static ImVector<ImWchar> ranges;  // must outlive the atlas build
    ranges.clear();
    builder.BuildRanges(&ranges);
    glyphs = 0;
    for (int i = 0; i + 1 < ranges.Size; i += 2) glyphs += ranges[i + 1] - ranges[i] + 1;

    // Of Font Awesome's 736 icons, only those the game draws: rasterised at
    // three sizes, the whole set cost four times the text's glyphs at start.
    // Should the interface files not be read, all of them.
    static ImVector<ImWchar> iconRanges;  // must outlive the atlas build
    iconRanges.clear();
    ImFontGlyphRangesBuilder iconBuilder;
    if (addInterfaceIcons(iconBuilder)) {
        addUtf8(iconBuilder, screenIconGlyphs());
        for (const char* glyph : {icon::kDiamond, icon::kCog, icon::kClock, icon::kLock, icon::kBus})
            addUtf8(iconBuilder, glyph);
        iconBuilder.BuildRanges(&iconRanges);
    } else {
        for (const ImWchar c : {kFirstIcon, kLastIcon, ImWchar{0}}) iconRanges.push_back(c);
    }

    // The sizes made: the text fonts, with the icons merged into three of them.
    struct Size {
        const char* file;
        float px;
        bool icons;
    };
    const Size sizes[] = {{kTextFontRegular, 22.0f, true},
                          {kTextFontRegular, 17.0f, false},
                          {kTextFontBold, 32.0f, true},
                          {kTextFontBold, 26.0f, true}};

    // The atlas kept in the data folder, when it was built from all the same.
    const std::string cacheFile = cacheFolder.empty()
                                      ? std::string()
                                      : (std::filesystem::path(cacheFolder) / ("font-atlas-" + tableCode)).string();
    const std::string key = cacheKey(tableCode, scale, ranges, iconRanges, sizes, std::size(sizes));
    if (!cacheFile.empty()) {
        std::string why;
        if (loadFontCache(cacheFile, key, *io.Fonts, why) &&
            io.Fonts->Fonts.Size == static_cast<int>(std::size(sizes))) {
            body = io.Fonts->Fonts[0];
            small = io.Fonts->Fonts[1];
            title = io.Fonts->Fonts[2];
            number = io.Fonts->Fonts[3];
            io.FontDefault = body;
            fromCache = true;
            return true;
        }
        io.Fonts->Clear();
        if (!why.empty()) engine::Log::info("desktop: " + why + "; the fonts are built again");
    }

    auto add = [&](const char* file, float px, bool icons) {
        ImFontConfig config;
        config.FontNo = faceFor(tableCode);
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* font = addFont(*io.Fonts, file, px * scale, config, ranges.Data);
        if (font && icons) {
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.PixelSnapH = true;
            merge.GlyphMinAdvanceX = px * scale;
            addFont(*io.Fonts, kIconFont, px * scale * 0.9f, merge, iconRanges.Data);
        }
        return font;
    };
    ImFont* made[std::size(sizes)] = {};
    for (std::size_t i = 0; i < std::size(sizes); ++i) made[i] = add(sizes[i].file, sizes[i].px, sizes[i].icons);
    body = made[0];
    small = made[1];
    title = made[2];
    number = made[3];
    io.FontDefault = body;
    if (!body || !small || !title || !number || !io.Fonts->Build()) {
        error = "the font atlas could not be built";
        io.Fonts->Clear();
        body = small = title = number = io.Fonts->AddFontDefault();
        return false;
    }
    std::string why;
    if (!cacheFile.empty() && !saveFontCache(cacheFile, key, *io.Fonts, why))
        engine::Log::info("desktop: the font atlas is not kept (" + why + ")");
    return true;
}

}  // namespace desktop
