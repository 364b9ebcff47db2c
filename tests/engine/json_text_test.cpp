// Reading JSON from outside: the depth limit at its edge, and the place a
// fault names when the file's key holds the Pointer's own characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"

namespace {

// Checks how JSON text from outside is parsed and how a fault is placed. Generated nestings go
// through both parses, the plain and the order-keeping one, which must agree on what they accept.
// A parsed value then goes to a field reader, whose fault must carry the file name and the path to
// the bad key.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Wraps an innermost {} in levels - 1 objects, so 3 gives {"a": {"a": {}}}. levels must be at
// least 1, as the count of closing braces would otherwise go negative.
std::string nestedObjects(int levels) {
    std::string out;
    for (int i = 1; i < levels; ++i) out += R"({"a": )";
    out += "{}";
    return out + std::string(levels - 1, '}');
}

TEST(JsonText, NestingUpToTheLimitReadsAndOneLevelMoreIsRefusedBeforeItIsBuilt) {
    struct Case {
        const char* why;
        std::string text;
        bool reads;
        bool tooDeep;
        const char* problem;
    };
    // The cut text keeps 129 opening brackets and 11 closing ones, so depth has to be reported
    // ahead of the missing end.
    const Case cases[] = {
        {"at the limit", nested(engine::kJsonDepthLimit), true, false, ""},
        {"one level past it", nested(engine::kJsonDepthLimit + 1), false, true, "nested deeper than 128 levels"},
        {"objects at the limit", nestedObjects(engine::kJsonDepthLimit), true, false, ""},
        {"objects one level past it", nestedObjects(engine::kJsonDepthLimit + 1), false, true,
         "nested deeper than 128 levels"},
        {"far past it, as a hostile file is", R"({"a": )" + nested(200000) + "}", false, true,
         "nested deeper than 128 levels"},
        {"cut short past the limit", nested(engine::kJsonDepthLimit + 1).substr(0, 140), false, true,
         "nested deeper than 128 levels"},
        {"no JSON", "{\"a\": ", false, false, "not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string problem;
        // Starts as the opposite of the expected answer, so a parse that leaves the flag unwritten
        // fails.
        bool tooDeep = !c.tooDeep;
        const auto value = engine::parseJsonText(c.text, problem, &tooDeep);
        EXPECT_EQ(value.has_value(), c.reads) << problem;
        EXPECT_EQ(tooDeep, c.tooDeep);
        if (!c.reads) {
            // A prefix match, as the parser's own detail follows "not valid JSON: ".
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
        }
        const auto ordered = engine::parseOrderedJsonText(c.text, problem);
        EXPECT_EQ(ordered.has_value(), c.reads) << "the order-keeping parse has the same limit";
    }
}

TEST(JsonText, AFaultNamesAKeyWithTheCharactersOfAPointerEscaped) {
    std::string problem;
    const auto value = engine::parseJsonText(R"({"list": [{"a/b~c": 1}]})", problem);
    ASSERT_TRUE(value);
    const engine::JsonFieldReader::File file{"f.json", {}, nullptr};
    engine::JsonFieldReader in(file, *value);
    try {
        std::vector<int> unused;
        // The callback reads no field, which leaves the element's only key unknown.
        in.readList("list", unused, [](engine::FieldReader&, int&) {});
        FAIL() << "an unknown field was let be";
    } catch (const engine::JsonFault& fault) {
        // 0 is the list index; in the key "/" becomes "~1" and "~" becomes "~0".
        EXPECT_EQ(fault.place(), "/list/0/a~1b~0c");
        EXPECT_STREQ(fault.what(), "f.json: /list/0/a~1b~0c: unknown field");
    }
}

}  // namespace
