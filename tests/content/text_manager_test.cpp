// The string tables: choosing the table by device language, reading Android
// string resources, the second level of escapes, lookups, and damaged tables.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentError.h"
#include "content/TextManager.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "support/ContentFixture.h"

namespace {

using engine::SystemLanguage;
using PassengerOrvellan::ContentError;
using PassengerOrvellan::TextManager;

// Checks TextManager both as the shared instance and through the static steps that choose, read
// and decode a table. Tests of the instance call useContent before instance(), because the table
// is loaded once, on the first access, for the content folder and device language set by then. The
// static steps take their input as arguments, so code lookup, escape decoding and parsing run
// without any content folder; only ReadTable still needs one. A LanguageCase is one row of the
// language test: a device language and what loading under it must give.
struct LanguageCase {
    SystemLanguage system;
    const char* resource;
    const char* language;
    const char* text_1;  // the fixture table's text of "text_1"
    const char* logged;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LanguageCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.resource + std::string(" for ") + std::string(engine::toString(c.system));
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the one from ContentTest.
class TextManagerLanguage : public ContentTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TextManagerLanguage, LoadsTheTableOfTheDeviceLanguage) {
    const LanguageCase& c = GetParam();
    useContent(contentData("lookup"), c.system);
    // Opened before instance(), since the first access loads the table and logs the language.
    engine::Log::Capture log;
    const TextManager& text = TextManager::instance();
    EXPECT_EQ(text.resourceName(), c.resource);
    EXPECT_EQ(text.language(), c.language);
    EXPECT_EQ(text.getString("text_1"), c.text_1);
    EXPECT_TRUE(log.contains(std::string("当前系统语言为:") + c.logged)) << "the language is logged in lower case";
}

// French, Chinese and Unknown have no table of their own and fall back to English. Traditional
// Chinese loads its own table but reports "cn", so language() alone does not tell which Chinese
// table is in use.
INSTANTIATE_TEST_SUITE_P(
    AllLanguages, TextManagerLanguage,
    ::testing::Values(
        LanguageCase{SystemLanguage::English, "strings_en", "en", "Park", "english"},
        LanguageCase{SystemLanguage::Spanish, "strings_es", "es", "Parque", "spanish"},
        LanguageCase{SystemLanguage::Russian, "strings_ru", "ru", "Парк", "russian"},
        LanguageCase{SystemLanguage::Korean, "strings_ko", "ko", "공원", "korean"},
        LanguageCase{SystemLanguage::Portuguese, "strings_pt-rBR", "pt-rBR", "Estacionamento", "portuguese"},
        LanguageCase{SystemLanguage::ChineseSimplified, "strings_cn", "cn", "停车场", "chinesesimplified"},
        LanguageCase{SystemLanguage::ChineseTraditional, "strings_zh-rTW", "cn", "停車場", "chinesetraditional"},
        LanguageCase{SystemLanguage::French, "strings_en", "en", "Park", "french"},
        LanguageCase{SystemLanguage::Chinese, "strings_en", "en", "Park", "chinese"},
        LanguageCase{SystemLanguage::Unknown, "strings_en", "en", "Park", "unknown"}));

TEST(TextManagerCodes, EveryTableCodeNamesItsTableAndOnlyThose) {
    for (std::string_view code : TextManager::kTableCodes) {
        auto choice = TextManager::TableForCode(code);
        ASSERT_TRUE(choice) << code;
        EXPECT_EQ(choice->resourceName, "strings_" + std::string(code));
        EXPECT_EQ(choice->language, code == "zh-rTW" ? "cn" : std::string(code));
    }
    // A code must match whole and in case: "pt" is refused although "pt-rBR" is a code, and
    // "strings_en" is a table's name, not its code.
    for (const char* bad : {"", "fr", "EN", "zh", "strings_en", "pt"})
        EXPECT_FALSE(TextManager::TableForCode(bad)) << bad;
}

TEST(TextManagerConvertXml, DecodesTheSecondLevelOfEscapesInOrder) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The pass for &amp; has to run before the one for &lt;: "&amp;lt;" becomes "&lt;" and then
    // "<", while the other order would stop at "&lt;". U+0001 is dropped wherever it stands. The
    // literal with a and b is split because \x takes every hex digit after it, so an unsplit
    // "\x01b" would be one escape.
    const Case cases[] = {
        {"&amp;lt;", "<"},       // the & produced becomes the start of &lt; for the next pass
        {"&amp;amp;", "&amp;"},  // ...but the forward scan does not read its own output again
        {"&amp;quot;x&amp;quot;", "\"x\""},
        {"&lt;b&gt;", "<b>"},
        {"&quot;", "\""},
        {"&gt;&lt;", "><"},
        {"a\x01"
         "b\x01",
         "ab"},
        {"\x01&amp;\x01", "&"},
        {"&am p;", "&am p;"},
        {"no escapes at all", "no escapes at all"},
        {"", ""},
        {"价格 &lt;color&gt;", "价格 <color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextManager::ConvertXml(c.in), c.out) << "input: " << c.in;
}

class TextManagerLookup : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        useContent(contentData("lookup"));
    }
};

TEST_F(TextManagerLookup, ReadsTextsAsTheXmlParserAndConvertXmlLeaveThem) {
    const TextManager& text = TextManager::instance();
    struct Case {
        const char* key;
        const char* text;
    };
    // Two decodings are at work, the XML parser's and then ConvertXml's. Spaces at the ends of a
    // text are kept.
    const Case cases[] = {
        {"text_30", "<b>bold</b>"},  // &amp;lt; in the file: &lt; after parsing, < after ConvertXml
        {"text_31", "Say \"hi\" < now"},  {"text_32", "ab"},  // U+0001 given as a character reference
        {"text_33", "Tap here now"},                          // the text content of nested markup
        {"text_34", "<i>raw</i> & more"},                     // CDATA
        {"text_35", "  spaced  "},        {"text_36", " "},  {"text_37", ""}, {"text_38", "Fish & chips"},
        {"text_10", "Reach level {0}"},
    };
    for (const Case& c : cases) {
        // An empty text such as text_37 is still an entry, which getString alone would not prove.
        EXPECT_TRUE(text.hasKey(c.key)) << c.key;
        EXPECT_EQ(text.getString(c.key), c.text) << c.key;
    }
    EXPECT_EQ(text.size(), 30u) << "21 plain entries and 9 escape cases; the comment is no entry";
}

TEST_F(TextManagerLookup, WordsThatAreNoKeysComeBackUnchangedAndMissingKeysAreLogged) {
    const TextManager& text = TextManager::instance();
    // Opened after instance(), because loading logs the language and the check for an empty log
    // would fail.
    engine::Log::Capture log;
    // Only a word that begins with exactly "text_" counts as a key; a leading space, a capital or
    // a missing underscore makes it plain text.
    for (const char* word : {"", "Hello", "text", "text5", "TEXT_1", " text_1", "Text_1"})
        EXPECT_EQ(text.getString(word), word) << word;
    EXPECT_TRUE(log.lines().empty()) << "a plain word is not a missing key";

    EXPECT_EQ(text.getString("text_999"), "文字丢失 - Miss Word");
    EXPECT_TRUE(log.contains("文字丢失:text_999"));
    EXPECT_EQ(text.getString("text_"), "文字丢失 - Miss Word") << "it begins with text_ and is not in the table";
    EXPECT_FALSE(text.hasKey("text_999"));
}

TEST_F(TextManagerLookup, IsLoadedOnceAndReloadsAfterAReset) {
    const TextManager* first = &TextManager::instance();
    EXPECT_EQ(first, &TextManager::instance());
    // useContent also drops the loaded instance, so the pointer in first is not used from here on.
    useContent(contentData("lookup"), SystemLanguage::Korean);
    EXPECT_EQ(TextManager::instance().language(), "ko");
}

class TextManagerDamaged : public ContentTest, public ::testing::WithParamInterface<DamagedContent> {};

TEST_P(TextManagerDamaged, ThrowsAContentErrorNamingTheFileAndTheFault) {
    useContent(contentData("damaged"));
    const DamagedContent& c = GetParam();
    // ReadTable takes the table's name directly, so a damaged table needs no device language that
    // would select it.
    expectContentError([&] { TextManager::ReadTable(c.resource); }, c);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TextManagerDamaged,
    ::testing::Values(DamagedContent{"strings_bad_xml", {"not well-formed XML", "line 4"}},
                      DamagedContent{"strings_text_child", {"not an element", "stray words", "line 4"}},
                      DamagedContent{"strings_no_name", {"without a name", "<string>", "line 4"}},
                      DamagedContent{"strings_empty_name", {"without a name", "line 3"}},
                      DamagedContent{"strings_repeated", {"\"text_5\" occurs twice", "line 3", "line 5"}},
                      DamagedContent{"strings_wrong_root", {"\"strings\"", "expected \"resources\""}},
                      DamagedContent{"strings_empty_file", {"not well-formed XML"}}));

// Markup nested without end would exhaust the call stack of a recursive walk;
// the table is refused instead, and ordinary markup still reads.
TEST(TextManagerMarkup, DeepMarkupIsRefusedAndShallowMarkupReads) {
    auto table = [](std::size_t depth) {
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            open += "<b>";
            close += "</b>";
        }
        return "<resources><string name=\"text_1\">" + open + "deep" + close + "</string></resources>";
    };
    // 65 is the first depth refused, and 64 below is the last one read. The two large depths show
    // that the limit acts before the nesting can use up the stack.
    for (std::size_t depth : {std::size_t{65}, std::size_t{20000}, std::size_t{100000}}) {
        try {
            TextManager::ParseTable(table(depth), "deep.xml");
            ADD_FAILURE() << "markup " << depth << " deep was accepted";
        } catch (const ContentError& e) {
            // No file of this name is read; the second argument only names the source in errors.
            EXPECT_EQ(e.file(), "deep.xml");
            EXPECT_NE(std::string(e.what()).find("\"text_1\" nests its markup more than 64"), std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(TextManager::ParseTable(table(64), "ok.xml").at("text_1"), "deep");
    // Text is gathered in document order through the nested elements: a, then b and c from inside,
    // then d after them.
    EXPECT_EQ(
        TextManager::ParseTable("<resources><string name=\"text_2\">a<b>b<i>c</i></b>d</string></resources>", "ok.xml")
            .at("text_2"),
        "abcd");
}

}  // namespace
