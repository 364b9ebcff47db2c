/*
 * Keeps a built ImGui font atlas on disk, so a later run can load it instead of building it again.
 * saveFontCache lays out a magic, the caller's key, the atlas's figures, the fonts with their
 * glyphs, the alpha pixels and a checksum; loadFontCache reads them back in that same order, so a
 * change to one needs the same change in the other. A load that fails leaves the atlas cleared.
 * Its error stays empty when there is no file or the key differs, and is set when the file is
 * damaged.
 */
#include "FontCache.h"

#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace desktop {

namespace {

constexpr char kMagic[8] = {'S', 'T', 'F', 'O', 'N', 'T', 'S', '1'};
// Upper limits for the counts a file may claim, checked before anything is looped over or
// allocated by them.
constexpr std::uint32_t kMaxFonts = 16, kMaxGlyphs = 1u << 17;
constexpr int kMaxSide = 16384;

// FNV-1a over the bytes: a file changed or cut anywhere fails it.
std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Values go in as their raw bytes, so T must be trivially copyable, and the file suits only builds
// with the same type sizes and byte order.
struct Writer {
    std::vector<std::uint8_t> bytes;
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    void put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
};

// A read past the end clears ok and gives zeros or null without moving, so several reads can share
// one check afterwards. take lends a pointer into the file's bytes and copies nothing.
struct Reader {
    const std::uint8_t* at;
    const std::uint8_t* end;
    bool ok = true;
    template <class T>
    T get() {
        T v{};
        if (static_cast<std::size_t>(end - at) < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return v;
    }
    const std::uint8_t* take(std::size_t n) {
        if (static_cast<std::size_t>(end - at) < n) {
            ok = false;
            return nullptr;
        }
        const std::uint8_t* p = at;
        at += n;
        return p;
    }
};

bool finiteIn(float v, float lo, float hi) { return v >= lo && v <= hi; }  // false for NaN

}  // namespace

bool saveFontCache(const std::string& path, const std::string& key, ImFontAtlas& atlas, std::string& error) {
    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    // ImGui builds the atlas here if that hasn't been done yet. The pixels stay the atlas's own.
    atlas.GetTexDataAsAlpha8(&alpha, &width, &height);
    if (!alpha || width <= 0 || height <= 0 || atlas.Fonts.Size <= 0) {
        error = "no atlas to keep";
        return false;
    }
    Writer w;
    w.put(kMagic, sizeof kMagic);
    w.put(static_cast<std::uint32_t>(key.size()));
    w.put(key.data(), key.size());
    w.put(width);
    w.put(height);
    w.put(atlas.TexUvWhitePixel);
    w.put(atlas.TexUvLines, sizeof atlas.TexUvLines);
    w.put(static_cast<std::uint32_t>(atlas.Fonts.Size));
    for (const ImFont* font : atlas.Fonts) {
        w.put(font->FontSize);
        w.put(font->Ascent);
        w.put(font->Descent);
        w.put(font->FallbackChar);
        w.put(font->EllipsisChar);
        w.put(font->DotChar);
        w.put(static_cast<std::uint32_t>(font->Glyphs.Size));
        for (const ImFontGlyph& g : font->Glyphs) {
            w.put(static_cast<std::uint32_t>(g.Codepoint));
            // The loader's v[0] to v[8] follow this order: the advance, the four corners, then the
            // four texture coordinates.
            for (float v : {g.AdvanceX, g.X0, g.Y0, g.X1, g.Y1, g.U0, g.V0, g.U1, g.V1}) w.put(v);
        }
    }
    w.put(alpha, static_cast<std::size_t>(width) * height);
    // Summed before it is appended, so it covers every byte ahead of it and not itself.
    w.put(checksum(w.bytes.data(), w.bytes.size()));

    // Written beside the target and renamed over it, so a write that fails halfway leaves the
    // earlier cache in place. The inner block closes the stream before the rename.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.bytes.data()), static_cast<std::streamsize>(w.bytes.size()));
        if (!out) {
            error = "cannot write " + part;
            // Taking an error code keeps a failed removal from throwing, and the message already
            // set stands.
            std::error_code ignored;
            std::filesystem::remove(part, ignored);
            return false;
        }
    }
    std::error_code moved;
    std::filesystem::rename(part, path, moved);
    if (moved) {
        error = "cannot write " + path + ": " + moved.message();
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        return false;
    }
    return true;
}

bool loadFontCache(const std::string& path, const std::string& key, ImFontAtlas& atlas, std::string& error) {
    error.clear();
    atlas.Clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // none yet
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Clears whatever fonts were already added, so the caller doesn't get a half-filled atlas.
    auto damaged = [&](const char* how) {
        error = path + " is damaged (" + how + ")";
        atlas.Clear();
        return false;
    };
    // With at least 16 bytes, magic and checksum both fit, and the subtractions of 8 below can't
    // wrap.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not a font cache");
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    if (stored != checksum(bytes.data(), bytes.size() - 8)) return damaged("its checksum differs");

    // The reader's range leaves out the magic and the checksum, so its end is the end of the
    // pixels.
    Reader r{bytes.data() + sizeof kMagic, bytes.data() + bytes.size() - 8};
    const auto keySize = r.get<std::uint32_t>();
    const std::uint8_t* keyBytes = r.take(keySize);
    if (!r.ok) return damaged("cut short");
    if (std::string(reinterpret_cast<const char*>(keyBytes), keySize) != key)
        return false;  // stale: built for other inputs

    const int width = r.get<int>(), height = r.get<int>();
    const auto white = r.get<ImVec2>();
    ImVec4 lines[IM_ARRAYSIZE(atlas.TexUvLines)];
    const std::uint8_t* lineBytes = r.take(sizeof lines);
    const auto fonts = r.get<std::uint32_t>();
    if (!r.ok || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || fonts == 0 || fonts > kMaxFonts)
        return damaged("its sizes are out of range");
    // Copied only after the check above, since lineBytes is null when the file ran out.
    std::memcpy(lines, lineBytes, sizeof lines);

    // The fonts first: the glyphs' surface figures read the atlas's size.
    atlas.TexWidth = width;
    atlas.TexHeight = height;
    atlas.TexUvScale = ImVec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    for (std::uint32_t f = 0; f < fonts; ++f) {
        ImFont* font = IM_NEW(ImFont)();
        // The atlas owns the font from here on, so clearing it after damage frees this one too.
        atlas.Fonts.push_back(font);
        font->ContainerAtlas = &atlas;
        font->FontSize = r.get<float>();
        font->Ascent = r.get<float>();
        font->Descent = r.get<float>();
        font->FallbackChar = r.get<ImWchar>();
        font->EllipsisChar = r.get<ImWchar>();
        font->DotChar = r.get<ImWchar>();
        const auto glyphs = r.get<std::uint32_t>();
        if (!r.ok || glyphs > kMaxGlyphs || !finiteIn(font->FontSize, 1.0f, 1024.0f))
            return damaged("a font's figures");
        for (std::uint32_t g = 0; g < glyphs; ++g) {
            const auto codepoint = r.get<std::uint32_t>();
            float v[9];
            for (float& x : v) x = r.get<float>();
            if (!r.ok || codepoint > IM_UNICODE_CODEPOINT_MAX) return damaged("a glyph");
            // The texture coordinates must lie within the atlas, 0 to 1, and the advance and
            // corners within 4096 either way. NaN fails both.
            for (int k = 5; k < 9; ++k)
                if (!finiteIn(v[k], 0.0f, 1.0f)) return damaged("a glyph's place in the atlas");
            for (int k = 0; k < 5; ++k)
                if (!finiteIn(v[k], -4096.0f, 4096.0f)) return damaged("a glyph's size");
            // The advance is stored first but passed last. With no font config, ImGui takes it as
            // it stands.
            font->AddGlyph(nullptr, static_cast<ImWchar>(codepoint), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8],
                           v[0]);
        }
        // Needs all of the font's glyphs in place, as it builds the table from characters to them.
        font->BuildLookupTable();
    }
    const std::uint8_t* alpha = r.take(static_cast<std::size_t>(width) * height);
    // The pixels must end exactly where the range does: bytes left over count as damage just as
    // missing ones do.
    if (!r.ok || r.at != r.end) return damaged("its pixels");
    // Allocated with ImGui's own allocator because the atlas frees it with the matching call.
    atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(static_cast<std::size_t>(width) * height));
    std::memcpy(atlas.TexPixelsAlpha8, alpha, static_cast<std::size_t>(width) * height);
    atlas.TexUvWhitePixel = white;
    std::memcpy(atlas.TexUvLines, lines, sizeof lines);
    // Set once all is in place: it tells ImGui the atlas is built, so it isn't built again.
    atlas.TexReady = true;
    return true;
}

}  // namespace desktop
