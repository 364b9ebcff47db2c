/*
 * Builds the message of a fault from its three parts, and supplies the words and JSON Pointer
 * steps that go into them. A place grows one step at a time: member() or element() takes the
 * parent's pointer and returns a longer one, starting from the empty string for the document's
 * root.
 */
#include "engine/JsonFault.h"

#include <nlohmann/json.hpp>

namespace engine {

// The base class is built before the members, so describe() reads the three strings before they
// are moved from.
JsonFault::JsonFault(std::string file, std::string place, std::string problem)
    : std::runtime_error(describe(file, place, problem)),
      file_(std::move(file)),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

JsonFault::JsonFault(std::string file, std::string place, std::string problem, const std::string& message)
    : std::runtime_error(message), file_(std::move(file)), place_(std::move(place)), problem_(std::move(problem)) {}

std::string JsonFault::describe(std::string_view file, std::string_view place, std::string_view problem) {
    std::string out(file);
    // The separator depends on what is already there: "a.json", "/x" and "missing" give "a.json:
    // /x: missing", while an empty file gives "/x: missing".
    if (!place.empty()) out += (out.empty() ? "" : ": ") + std::string(place);
    if (!out.empty()) out += ": ";
    return out + std::string(problem);
}

namespace jsonwords {

std::string member(std::string_view place, std::string_view key) {
    std::string out(place);
    out += '/';
    // One pass over the key, so the "~" of an escape just written is not escaped again: key
    // "a/b~c" at "/m" gives "/m/a~1b~0c".
    for (const char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string element(std::string_view place, std::size_t index) {
    return std::string(place) + "/" + std::to_string(index);
}

std::string kindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        // The library's binary and discarded values land here; neither is a kind that JSON text
        // can write.
        default:
            return "a value of no JSON kind";
    }
}

std::string expected(std::string_view wanted, const nlohmann::json& found) {
    return "expected " + std::string(wanted) + ", found " + kindOf(found);
}

}  // namespace jsonwords

}  // namespace engine
