// The localized string table of the device's language, loaded on first access.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace PassengerOrvellan {

class TextManager {
public:
    static TextManager& instance();
    static bool instanceExists() { return true; }
    static void resetForTests();

    // A word that does not begin with "text_" comes back unchanged; a missing
    // key is logged and shows "文字丢失 - Miss Word".
    std::string getString(std::string_view key) const;
    bool hasKey(std::string_view key) const;

    const std::string& language() const { return language_; }
    const std::string& resourceName() const { return resourceName_; }
    std::size_t size() const { return table_.size(); }

    // Decodes the table's second level of escapes.
    static std::string ConvertXml(std::string_view text);

private:
    TextManager() = default;
    void Init();

    std::string language_ = "en";
    std::string resourceName_ = "strings_en";
    std::unordered_map<std::string, std::string> table_;
};

}  // namespace PassengerOrvellan
