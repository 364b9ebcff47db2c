#include "FontSet.h"

#include <imgui.h>

#include <filesystem>

#include "content/TextManager.h"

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

}  // namespace

bool FontSet::build(const std::string& tableCode, float scaleIn, std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    scale = scaleIn;
    body = small = title = number = nullptr;

    for (const char* file : {kTextFontRegular, kTextFontBold, kIconFont}) {
        if (!std::filesystem::exists(file)) {
            error = std::string("font missing: ") + file + " (scripts/setup.sh installs it)";
            body = small = title = number = io.Fonts->AddFontDefault();
            return false;
        }
    }

    // Every character of every string table, so a language switch never shows
    // a missing glyph, plus what the game writes itself (numbers, units, signs).
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    for (std::string_view code : PassengerOrvellan::TextManager::kTableCodes) {
        try {
            for (const auto& [key, text] : PassengerOrvellan::TextManager::ReadTable("strings_" + std::string(code))) {
                addUtf8(builder, text);
            }
        } catch (const std::exception&) {
            // A damaged table stops the game before this; one that cannot be
            // read here only costs its glyphs.
        }
    }
    addUtf8(builder, "0123456789.,:+-x/ KMBTabcdefghijklmnopqrstuvwxyz×");
    static ImVector<ImWchar> ranges;  // must outlive the atlas build
    ranges.clear();
    builder.BuildRanges(&ranges);
    glyphs = 0;
    for (int i = 0; i + 1 < ranges.Size; i += 2) glyphs += ranges[i + 1] - ranges[i] + 1;

    static const ImWchar iconRanges[] = {0xf000, 0xf2e0, 0};
    auto add = [&](const char* file, float px, bool icons) {
        ImFontConfig config;
        config.FontNo = faceFor(tableCode);
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        ImFont* font = io.Fonts->AddFontFromFileTTF(file, px * scale, &config, ranges.Data);
        if (icons) {
            ImFontConfig merge;
            merge.MergeMode = true;
            merge.PixelSnapH = true;
            merge.GlyphMinAdvanceX = px * scale;
            io.Fonts->AddFontFromFileTTF(kIconFont, px * scale * 0.9f, &merge, iconRanges);
        }
        return font;
    };
    body = add(kTextFontRegular, 22.0f, true);
    small = add(kTextFontRegular, 17.0f, false);
    title = add(kTextFontBold, 32.0f, true);
    number = add(kTextFontBold, 26.0f, true);
    io.FontDefault = body;
    if (!io.Fonts->Build()) {
        error = "the font atlas could not be built";
        io.Fonts->Clear();
        body = small = title = number = io.Fonts->AddFontDefault();
        return false;
    }
    return true;
}

}  // namespace desktop
