// Resources loaded by name from the assets folder. A name may hold folders
// ("ui/main"); the extension is found: .json, .xml, .txt, .bytes for text
// assets, .png for pictures, searched in the root and then in every first-level
// subfolder ("strings_en" finds assets/strings/strings_en.xml).
// A missing resource gives an empty result and an error line in the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width x height x 4 bytes
    bool empty() const { return width == 0 || height == 0; }
};

class Resources {
public:
    static void setRoot(std::string root);
    static const std::string& root();
    static std::optional<std::string> loadText(std::string_view name);
    static Picture loadPicture(std::string_view name);
    // The file a name resolves to, empty when none.
    static std::string resolve(std::string_view name, bool picture = false);
};

}  // namespace engine
