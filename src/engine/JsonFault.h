// A fault of an authored JSON file, and the one set of words every loader
// names it with (scenes, interface files, the configuration, the settings).
//
// A fault says the file, the place in it and the problem:
//
//     scenes/GameScene.json: /objects/0/children/3/components/1/weight: expected a number, found a string
//     assets/ui/master.json: /widgets/2/rect/size: expected an array of 2 numbers [x, y], found an array of 3
//     assets/config.json: /FacilityConfig/4/value1: expected an array, found an object
//     assets/config.json: not valid JSON: parse error at line 3, column 5: ...
//
// The place is a JSON Pointer (RFC 6901): each step is "/" and a key or an
// index, a "~" in a key written "~0" and a "/" written "~1"; a fault of the
// file as a whole has no place. The problems, in these words only:
//
//     expected <kind>, found <kind>      kinds: a number, a whole number, a string, true or false,
//                                        an array, an object, null (a number found where a whole
//                                        number was wanted is given as written: "found 2.5")
//     the number <n> is out of range     beyond a 32-bit whole number or float
//     unknown field                      a key no reader asked for (a typing error in the file)
//     missing                            a field that must be given
//     not valid JSON: <where and why>    the text does not parse
//     nested deeper than 128 levels      refused before it is built (engine/JsonText.h)
//     no object at "<path>"              a reference that leads nowhere (engine/ReferencePath.h; also
//                                        no object has the id "<id>", "<path>" is ambiguous: ...,
//                                        "<path>" leads out of the file)
//     "<path>" has no <Kind>             a reference to an object without the component wanted
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonFault : public std::runtime_error {
public:
    JsonFault(std::string file, std::string place, std::string problem);

    const std::string& file() const { return file_; }
    // The JSON Pointer of the value at fault; empty for the file as a whole.
    const std::string& place() const { return place_; }
    const std::string& problem() const { return problem_; }

    // "file: place: problem", leaving out the parts that are empty.
    static std::string describe(std::string_view file, std::string_view place, std::string_view problem);

protected:
    // A fault that says more than the three parts (the message is whole).
    JsonFault(std::string file, std::string place, std::string problem, const std::string& message);

private:
    std::string file_, place_, problem_;
};

namespace jsonwords {

// The place of a member of the value at `place`, and of an element of it.
std::string member(std::string_view place, std::string_view key);
std::string element(std::string_view place, std::size_t index);

// What a value is, in the words above ("an array", "a string"...).
std::string kindOf(const nlohmann::json& value);
// "expected <wanted>, found <the value's kind>".
std::string expected(std::string_view wanted, const nlohmann::json& found);

inline constexpr std::string_view kUnknownField = "unknown field";
inline constexpr std::string_view kMissing = "missing";

}  // namespace jsonwords

}  // namespace engine
