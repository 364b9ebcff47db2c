// The localized string table of the device's language, loaded on first access.
//
// The tables are Android string resource files ("strings_<code>", one per
// language): a root element "resources" whose children are elements with a
// "name" attribute (the key) and a text. A damaged table (bad XML, a child that
// is not an element, an element without a name, a repeated key) or a missing
// one throws ContentError naming the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Device.h"
#include "util/SingletonBase.h"

namespace PassengerOrvellan {

// One of the seven tables: its resource name and the language code it sets.
struct StringTableChoice {
    std::string resourceName;  // "strings_zh-rTW"
    std::string language;      // "cn"
};

// Created and loaded on first access (instance()); resetForTests() drops it so
// the next access loads again (tests, tools).
class TextManager : public Core::Utilities::SingletonBase<TextManager> {
public:
    using Table = std::unordered_map<std::string, std::string>;

    // A word that does not begin with "text_" comes back unchanged; a missing
    // key is logged and shows "文字丢失 - Miss Word".
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    const std::string& language() const { return language_; }
    const std::string& resourceName() const { return resourceName_; }
    std::size_t size() const { return table_.size(); }
    const Table& table() const { return table_; }

    // Decodes the table's second level of escapes.
    static std::string ConvertXml(std::string_view text);

    // The table a device language loads (English for any language without a table).
    static StringTableChoice ChooseTable(engine::SystemLanguage language);
    // The table of a resource suffix ("en", "pt-rBR", "zh-rTW", ...); none for an unknown one.
    static std::optional<StringTableChoice> TableForCode(std::string_view code);
    // The suffixes of the seven shipped tables, English first.
    static constexpr std::array<std::string_view, 7> kTableCodes{"en", "es", "ru", "ko", "pt-rBR", "cn", "zh-rTW"};

    // Loads and parses one table by resource name, texts already passed through ConvertXml.
    static Table ReadTable(std::string_view resourceName);
    // Parses the text of a table; file names the table in error messages.
    static Table ParseTable(std::string_view xml, std::string_view file);

private:
    friend class Core::Utilities::SingletonBase<TextManager>;
    TextManager() = default;
    void Init();

    std::string language_ = "en";
    std::string resourceName_ = "strings_en";
    Table table_;
};

}  // namespace PassengerOrvellan
