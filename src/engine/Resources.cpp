/*
 * Turns an asset name into a file below one process-wide root folder and hands back its text or
 * its decoded RGBA pixels. Both loaders take the same path: check the name, resolve it to a file,
 * then read or decode that file. A failure on the way is logged and gives an empty result, while
 * resolve on its own reports nothing and just returns an empty string. Callers share the root, so
 * it has to be set before the first load that relies on it.
 */
#include "engine/Resources.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& rootFolder() {
    static std::string root = "assets";
    return root;
}

// Order is priority: when menu.json and menu.xml both exist in a folder, "menu" gives menu.json.
constexpr std::array<std::string_view, 4> kTextExtensions{".json", ".xml", ".txt", ".bytes"};
constexpr std::array<std::string_view, 1> kPictureExtensions{".png"};

// Names stay inside the assets folder: no absolute paths, no "..".
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    const fs::path p{std::string(name)};
    // Whole path parts are compared, so "a..b" passes while "ui/../x" is refused.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::string findIn(const fs::path& folder, std::string_view name, bool picture) {
    const fs::path base = folder / std::string(name);
    if (picture) {
        // The extension is appended, not swapped in, so "level.1" looks for level.1.png.
        for (auto ext : kPictureExtensions)
            if (auto p = fs::path(base.string() + std::string(ext)); isFile(p)) return p.string();
    } else {
        for (auto ext : kTextExtensions)
            if (auto p = fs::path(base.string() + std::string(ext)); isFile(p)) return p.string();
    }
    // A name that already carries its extension.
    if (base.has_extension() && isFile(base)) return base.string();
    return {};
}
}  // namespace

void Resources::setRoot(std::string root) { rootFolder() = std::move(root); }
const std::string& Resources::root() { return rootFolder(); }

std::string Resources::resolve(std::string_view name, bool picture) {
    if (!safeName(name)) return {};
    const fs::path root{rootFolder()};
    if (auto found = findIn(root, name, picture); !found.empty()) return found;
    std::error_code ec;
    std::vector<fs::path> folders;
    // A missing root sets ec and leaves no folders to search. Entries use their own error code, so
    // one that cannot be examined is skipped without ending the loop.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_directory(typeEc)) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());  // the same answer on every file system
    for (const auto& folder : folders)
        if (auto found = findIn(folder, name, picture); !found.empty()) return found;
    return {};
}

std::optional<std::string> Resources::loadText(std::string_view name) {
    if (!safeName(name)) {
        Log::error("Resources: refused the asset name \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const std::string path = resolve(name, false);
    if (path.empty()) {
        Log::error("Resources: no text asset named \"" + std::string(name) + "\" under " + rootFolder());
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tests the input stream, not the text stream: inserting from an empty file sets the fail bit
    // on text alone, so an empty file still loads as an empty string.
    if (!in) {
        Log::error("Resources: cannot read \"" + path + "\"");
        return std::nullopt;
    }
    std::string out = std::move(text).str();
    if (out.size() >= 3 && std::memcmp(out.data(), "\xEF\xBB\xBF", 3) == 0) out.erase(0, 3);
    return out;
}

Picture Resources::loadPicture(std::string_view name) {
    if (!safeName(name)) {
        Log::error("Resources: refused the picture name \"" + std::string(name) + "\"");
        return {};
    }
    const std::string path = resolve(name, true);
    if (path.empty()) {
        Log::error("Resources: no picture named \"" + std::string(name) + "\" under " + rootFolder());
        return {};
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        Log::error("Resources: cannot decode the picture \"" + path + "\": " + (why ? why : "unknown error"));
        return {};
    }
    Picture picture;
    picture.width = w;
    picture.height = h;
    // The 4 passed to stbi_load fixes the bytes per pixel whatever the file holds, so a 2 x 3
    // picture gives 24 bytes. Widening before multiplying keeps the product out of int.
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    return picture;
}

}  // namespace engine
