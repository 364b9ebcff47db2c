// Reading a JSON text that comes from outside the program: the authored
// content (scenes, interface files, the configuration, the skins) and the
// player's files (settings.json, purchases.json, a save given as JSON).
//
// Every such text is parsed here, never with the library's parse() directly:
// nesting deeper than kJsonDepthLimit is refused while parsing, before any of
// it is built, so a hostile file cannot overflow the stack in whatever walks
// the value afterwards (copying, merging, writing, comparing and destroying a
// value all recurse). The shipped files nest at most 17 levels.
//
//     std::string problem;
//     auto value = engine::parseJsonText(text, problem);
//     if (!value) log(file + ": " + problem);  // "not valid JSON: ..." or "nested deeper than 128 levels"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside one another, the document's own included.
inline constexpr int kJsonDepthLimit = 128;

// The value of a text, or nothing with the problem said in the fault words
// (engine/JsonFault.h); tooDeep, when given, tells a text refused for its
// depth from one that is no JSON. Never throws for what the text holds.
std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& problem, bool* tooDeep = nullptr);
// The same keeping the order of object keys (a file the game writes back).
std::optional<nlohmann::ordered_json> parseOrderedJsonText(std::string_view text, std::string& problem,
                                                           bool* tooDeep = nullptr);

}  // namespace engine
