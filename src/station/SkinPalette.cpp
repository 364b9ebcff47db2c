/*
 * Turns a JSON text of "#rrggbb" strings into three colour lists and paints skins from them by
 * index. Loading is all or nothing: one bad entry leaves the whole palette empty, and painting
 * from an empty list changes nothing, so callers need no check of their own.
 */
#include "station/SkinPalette.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

namespace {

// Takes exactly '#' and six hex digits of either case. Each digit shifts the value by four bits:
// "#ff8000" passes 15, 255 and 4088 on its way to 0xff8000.
std::optional<engine::Colour> colourOf(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#') return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < hex.size(); ++i) {
        const char c = hex[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return engine::Colour::rgb(value);
}

// Stops at the first bad entry, leaving the earlier ones in out; parse then discards the palette.
// An empty list is accepted.
bool readList(const nlohmann::json& root, const char* key, std::vector<engine::Colour>& out) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        engine::Log::error(std::string("skins.json: \"") + key + "\" must be a list of colours");
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& entry = (*it)[i];
        auto colour = entry.is_string() ? colourOf(entry.get<std::string>()) : std::nullopt;
        if (!colour) {
            engine::Log::error(std::string("skins.json: \"") + key + "\" entry " + std::to_string(i) +
                               " is not a colour like \"#a0b1c2\"");
            return false;
        }
        out.push_back(*colour);
    }
    return true;
}

}  // namespace

std::optional<SkinColours> SkinColours::parse(std::string_view text) {
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::error("skins.json: not a JSON object");
        return std::nullopt;
    }
    SkinColours palette;
    if (!readList(root, "passengers", palette.passengers) || !readList(root, "cars", palette.cars) ||
        !readList(root, "vehicleStages", palette.vehicleStages))
        return std::nullopt;
    return palette;
}

void SkinPalette::Init() {
    const auto text = engine::Resources::loadText("skins");
    if (!text) {
        engine::Log::error("skins.json: missing; skins keep their authored colours");
        return;
    }
    colours_ = SkinColours::parse(*text).value_or(SkinColours{});
}

// Reaches the skin and its direct children only; a "Body" nested deeper keeps its colour. The sign
// is tested before the cast, which would turn -1 into a huge index.
void SkinPalette::Paint(engine::SceneObject& skin, const std::vector<engine::Colour>& colours, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= colours.size()) return;
    const engine::Colour colour = colours[index];
    for (auto* shape : skin.getComponents<engine::Shape>()) shape->colour = colour;
    for (engine::SceneObject* part : skin.children())
        if (part->name() == "Body")
            for (auto* shape : part->getComponents<engine::Shape>()) shape->colour = colour;
}

}  // namespace PassengerOrvellan
