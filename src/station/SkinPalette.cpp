/*
 * Turns the palette text into three colour lists and paints a skin from one of them. Init loads
 * the text and hands it to SkinColours::parse, which reads each list through readList and
 * colourOf. One bad entry abandons the whole palette, so colours_ holds either a complete file or
 * three empty lists. Paint is static and works on whatever list its caller passes.
 */
#include "station/SkinPalette.h"

#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

namespace {

std::optional<engine::Colour> colourOf(const std::string& hex) {
    // Exactly seven characters are accepted, so "#fff" gives none. Each digit moves the earlier
    // ones up four bits: "#0a0b0c" ends as 0x0a0b0c.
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

// Each list is required; every entry a colour "#rrggbb". A fault is said
// in the words of every authored file (engine/JsonFault.h).
void readList(engine::JsonFieldReader& in, const char* key, std::vector<engine::Colour>& out) {
    std::vector<std::string> texts;
    if (!in.read(key, texts)) in.fail(key, engine::jsonwords::kMissing);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // fail leaves by an exception, which parse catches, so an empty colour is not dereferenced
        // below. The place it reports reads like "cars/3".
        const auto colour = colourOf(texts[i]);
        if (!colour)
            in.fail(std::string(key) + "/" + std::to_string(i),
                    "\"" + texts[i] + "\" is not a colour like \"#a0b1c2\"");
        out.push_back(*colour);
    }
}

}  // namespace

std::optional<SkinColours> SkinColours::parse(std::string_view text) {
    std::string problem;
    const auto root = engine::parseJsonText(text, problem);
    if (!root) {
        engine::Log::error("skins.json: " + problem);
        return std::nullopt;
    }
    const engine::JsonFieldReader::File file{"skins.json", {}, nullptr};
    SkinColours palette;
    try {
        engine::JsonFieldReader in(file, *root);
        if (!root->is_object()) in.fail("", engine::jsonwords::expected("an object", *root));
        readList(in, "passengers", palette.passengers);
        readList(in, "cars", palette.cars);
        readList(in, "vehicleStages", palette.vehicleStages);
        // Comes last, because the three lists must have been read before the reader checks for
        // leftovers.
        in.checkAllRead();
    } catch (const engine::JsonFault& fault) {
        engine::Log::error(fault.what());
        return std::nullopt;
    }
    return palette;
}

void SkinPalette::Init() {
    const auto text = engine::Resources::loadText("skins");
    if (!text) {
        engine::Log::error("skins.json: missing; skins keep their authored colours");
        return;
    }
    // Empty lists make Paint return at its range test whatever the index.
    colours_ = SkinColours::parse(*text).value_or(SkinColours{});
}

void SkinPalette::Paint(engine::SceneObject& skin, const std::vector<engine::Colour>& colours, int index) {
    // With 12 colours, 11 is the last index that paints; -1 and 12 change nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= colours.size()) return;
    const engine::Colour colour = colours[index];
    for (auto* shape : skin.getComponents<engine::Shape>()) shape->colour = colour;
    // Direct children alone are looked at, so a "Body" deeper down keeps its colour.
    for (engine::SceneObject* part : skin.children())
        if (part->name() == "Body")
            for (auto* shape : part->getComponents<engine::Shape>()) shape->colour = colour;
}

}  // namespace PassengerOrvellan
