#include "engine/JsonText.h"

#include <new>

namespace engine {

namespace {

// The library's own builder of values, told to stop at the first container
// that would be too deep: parsing ends there, and what was built so far is at
// most the limit deep. (The parser's callback could do the same, at twice the
// time of a plain parse; this costs nothing over one.)
template <class J>
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<J> {
    using Base = nlohmann::detail::json_sax_dom_parser<J>;

public:
    explicit DepthLimitedBuilder(J& result) : Base(result, true) {}

    // The names are the library's protocol for a builder.
    // NOLINTBEGIN(readability-identifier-naming)
    bool start_object(std::size_t size) { return enter() && Base::start_object(size); }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t size) { return enter() && Base::start_array(size); }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    // NOLINTEND(readability-identifier-naming)

    bool tooDeep() const { return tooDeep_; }

private:
    bool enter() {
        tooDeep_ = ++depth_ > kJsonDepthLimit;
        return !tooDeep_;
    }

    int depth_ = 0;
    bool tooDeep_ = false;
};

template <class J>
std::optional<J> parse(std::string_view text, std::string& problem, bool* tooDeep) {
    if (tooDeep) *tooDeep = false;
    try {
        J result;
        DepthLimitedBuilder<J> builder(result);
        if (J::sax_parse(text.begin(), text.end(), &builder)) return result;
        if (builder.tooDeep()) {
            problem = "nested deeper than " + std::to_string(kJsonDepthLimit) + " levels";
            if (tooDeep) *tooDeep = true;
        } else {
            problem = "not valid JSON";
        }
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
