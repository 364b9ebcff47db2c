#include "engine/JsonText.h"

#include <exception>

namespace engine {

namespace {

// Thrown from the parser's callback at the first container too deep; the
// parser stops there and what it built so far is at most the limit deep.
struct TooDeep {};

template <class J>
std::optional<J> parse(std::string_view text, std::string& problem, bool* tooDeep) {
    if (tooDeep) *tooDeep = false;
    const auto limit = [](int depth, typename J::parse_event_t event, J&) {
        const bool opens = event == J::parse_event_t::object_start || event == J::parse_event_t::array_start;
        // depth counts the containers around this one.
        if (opens && depth >= kJsonDepthLimit) throw TooDeep{};
        return true;
    };
    try {
        return J::parse(text.begin(), text.end(), limit);
    } catch (const TooDeep&) {
        problem = "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels";
        if (tooDeep) *tooDeep = true;
    } catch (const typename J::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the bracketed code.
        std::string what = e.what();
        if (const auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        problem = "not valid JSON: " + what;
    } catch (const std::bad_alloc&) {
        problem = "not valid JSON: too large to hold";
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, std::string& problem, bool* tooDeep) {
    return parse<nlohmann::json>(text, problem, tooDeep);
}

std::optional<nlohmann::ordered_json> parseOrderedJsonText(std::string_view text, std::string& problem, bool* tooDeep) {
    return parse<nlohmann::ordered_json>(text, problem, tooDeep);
}

}  // namespace engine
