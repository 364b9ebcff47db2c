// The workings of TextManager; content/TextManager.h says what it is for and what it depends on.
#include "content/TextManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/ContentError.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace PassengerOrvellan {

namespace {

// Shared by getString(), which treats a word without this prefix as plain text and not as a key.
constexpr std::string_view kKeyPrefix = "text_";
constexpr std::string_view kMissWord = "文字丢失 - Miss Word";

// Bytes outside A-Z pass through untouched, so UTF-8 sequences stay intact.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Replaces every occurrence of `from` by `to`, scanning forward: what a
// replacement produces is not read again.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t pos = text.find(from);
    // Most texts hold no escape, so nothing is copied unless there is a match.
    if (pos == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t last = 0;
    while (pos != std::string::npos) {
        out.append(text, last, pos - last);
        out.append(to);
        last = pos + from.size();
        pos = text.find(from, last);
    }
    out.append(text, last, std::string::npos);
    text = std::move(out);
}

// "line L, column C (offset O)" of a byte offset in the table's text.
std::string where(std::string_view xml, std::ptrdiff_t offset) {
    // pugixml reports -1 for a node whose offset it cannot tell; the message then says so instead
    // of inventing a place.
    if (offset < 0) return "an unknown position";
    // Clamped to the text, so the loop below never reads past its end.
    const auto end =
        static_cast<std::size_t>(std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(xml.size())));
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (xml[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1) + " (offset " +
           std::to_string(offset) + ")";
}

// Elements nested deeper than this inside one text are refused: a table's
// markup (<b>, <i>, <font>) never goes more than a few levels deep.
constexpr std::size_t kMaxMarkupDepth = 64;

// The text content of an element: every text below it, in document order.
// Walked with a stack of our own, so no nesting can exhaust the call stack;
// false when the markup is nested deeper than kMaxMarkupDepth.
bool appendInnerText(const pugi::xml_node& element, std::string& out) {
    // One entry per open level, so next.size() is also the current depth.
    std::vector<pugi::xml_node> next;  // the node to visit at each open level
    next.push_back(element.first_child());
    while (!next.empty()) {
        pugi::xml_node node = next.back();
        // A null node means this level has no siblings left; popping resumes the level above.
        if (!node) {
            next.pop_back();
            continue;
        }
        // The level moves on to its sibling before a child level is pushed. After the push, back()
        // would be the new level, and this one would visit the same element forever.
        next.back() = node.next_sibling();
        switch (node.type()) {
            case pugi::node_pcdata:
            case pugi::node_cdata:
                out += node.value();
                break;
            case pugi::node_element:
                // The size is 1 among the element's own children, so markup nested 64 deep still
                // passes and the 65th level is refused.
                if (next.size() > kMaxMarkupDepth) return false;
                next.push_back(node.first_child());
                break;
            default:
                break;
        }
    }
    return true;
}

// True for an empty text as well.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string_view trimmed(std::string_view text) {
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    // Nothing visible gives an empty view; without this test, the npos positions would reach
    // substr().
    if (from == std::string_view::npos) return {};
    const std::size_t to = text.find_last_not_of(" \t\r\n");
    return text.substr(from, to - from + 1);
}

// Keeps error messages short: at most 40 bytes of the text, then dots when something was cut.
std::string excerpt(std::string_view text) {
    constexpr std::size_t kMax = 40;
    std::string out(text.substr(0, kMax));
    if (text.size() > kMax) out += "...";
    return out;
}

}  // namespace

void TextManager::Init() {
    const engine::SystemLanguage system = engine::Device::systemLanguage();
    engine::Log::info("当前系统语言为:" + lowerAscii(engine::toString(system)));
    // The members are assigned only after ReadTable() has succeeded. If it throws, language_ and
    // resourceName_ keep their defaults and never name a table that was not loaded. The name is
    // moved last because ReadTable() still needs it.
    StringTableChoice choice = ChooseTable(system);
    table_ = ReadTable(choice.resourceName);
    resourceName_ = std::move(choice.resourceName);
    language_ = std::move(choice.language);
}

StringTableChoice TextManager::ChooseTable(engine::SystemLanguage language) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::English:
            return {"strings_en", "en"};
        case SystemLanguage::Spanish:
            return {"strings_es", "es"};
        case SystemLanguage::Russian:
            return {"strings_ru", "ru"};
        case SystemLanguage::Korean:
            return {"strings_ko", "ko"};
        case SystemLanguage::Portuguese:
            return {"strings_pt-rBR", "pt-rBR"};
        case SystemLanguage::ChineseSimplified:
            return {"strings_cn", "cn"};
        // Traditional Chinese has its own table but sets the code "cn", so code that compares
        // language() with "cn" treats both scripts alike. TableForCode() keeps the same pairing
        // and must change together with this.
        case SystemLanguage::ChineseTraditional:
            return {"strings_zh-rTW", "cn"};
        default:
            return {"strings_en", "en"};
    }
}

std::optional<StringTableChoice> TextManager::TableForCode(std::string_view code) {
    for (std::string_view known : kTableCodes) {
        // The match is exact and case-sensitive: "pt-rBR" is found, "pt-rbr" ends in nullopt.
        if (known != code) continue;
        std::string resource = "strings_" + std::string(code);
        std::string language = code == "zh-rTW" ? "cn" : std::string(code);
        return StringTableChoice{std::move(resource), std::move(language)};
    }
    return std::nullopt;
}

std::string TextManager::getString(std::string_view key) const {
    // substr() shortens itself to the key's length, so a key shorter than the prefix, even an
    // empty one, simply compares unequal and comes back unchanged.
    if (key.substr(0, kKeyPrefix.size()) != kKeyPrefix) return std::string(key);
    // The map is keyed by std::string without a transparent hash, so a view has to be copied for
    // the lookup.
    if (auto it = table_.find(std::string(key)); it != table_.end()) return it->second;
    engine::Log::error("文字丢失:" + std::string(key));
    return std::string(kMissWord);
}

bool TextManager::hasKey(std::string_view key) const { return table_.find(std::string(key)) != table_.end(); }

std::string TextManager::ConvertXml(std::string_view text) {
    std::string out(text);
    // The ampersand goes first so that a doubly escaped sign is fully decoded: "&amp;lt;" becomes
    // "&lt;" here and "<" in the next step. Run last, it would leave "&lt;" in the text. The XML
    // parser has already removed one level of escapes before ParseTable() calls this.
    replaceAll(out, "&amp;", "&");
    replaceAll(out, "&lt;", "<");
    replaceAll(out, "&gt;", ">");
    replaceAll(out, "&quot;", "\"");
    std::erase(out, '\x01');
    return out;
}

TextManager::Table TextManager::ReadTable(std::string_view resourceName) {
    // content owns the text and the path that ParseTable() sees as views, so it has to live until
    // the call returns.
    const ContentText content = ReadContentText(resourceName);
    return ParseTable(content.text, content.path);
}

TextManager::Table TextManager::ParseTable(std::string_view xml, std::string_view file) {
    const std::string fileName(file);
    pugi::xml_document doc;
    // load_buffer() parses a copy, so xml stays unchanged and where() can count lines in it
    // afterwards. parse_ws_pcdata_single keeps whitespace that is an element's only content;
    // without it, a string consisting of one space would load as empty.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!parsed) {
        throw ContentError(
            fileName, std::string("not well-formed XML: ") + parsed.description() + " at " + where(xml, parsed.offset));
    }
    // document_element() passes over nodes that are not elements, and is null when there is none;
    // the message then shows an empty name.
    const pugi::xml_node root = doc.document_element();
    if (!root || std::string_view(root.name()) != "resources") {
        throw ContentError(
            fileName, "the root element is \"" + std::string(root ? root.name() : "") + "\", expected \"resources\"");
    }

    Table table;
    for (const pugi::xml_node& child : root.children()) {
        // parse_default drops comments and processing instructions, so what arrives here besides
        // elements is text or CDATA.
        if (child.type() != pugi::node_element) {
            const std::string_view value = child.value();
            // A <resources> holding only whitespace keeps it as a text node because of
            // parse_ws_pcdata_single, and that counts as an empty table. Blank CDATA is still
            // refused.
            if (child.type() == pugi::node_pcdata && isBlank(value)) continue;
            // Point at the first visible character of the stray text.
            const std::size_t lead = std::min(value.find_first_not_of(" \t\r\n"), value.size());
            // An unknown offset stays -1, so that adding lead does not turn it into a false
            // position.
            const std::ptrdiff_t at =
                child.offset_debug() < 0 ? -1 : child.offset_debug() + static_cast<std::ptrdiff_t>(lead);
            throw ContentError(fileName, "a child of <resources> that is not an element (\"" + excerpt(trimmed(value)) +
                                             "\") at " + where(xml, at));
        }
        const pugi::xml_attribute name = child.attribute("name");
        if (!name || std::string_view(name.value()).empty()) {
            throw ContentError(fileName, "an element <" + std::string(child.name()) + "> without a name at " +
                                             where(xml, child.offset_debug()));
        }
        // Real tags vanish and their text stays: "<b>Hi</b> all" gives "Hi all". Markup meant for
        // display has to be escaped in the table, and ConvertXml() restores what the parser left
        // escaped.
        std::string value;
        if (!appendInnerText(child, value)) {
            throw ContentError(fileName, "the text \"" + std::string(name.value()) + "\" nests its markup more than " +
                                             std::to_string(kMaxMarkupDepth) + " elements deep at " +
                                             where(xml, child.offset_debug()));
        }
        // try_emplace() leaves an existing entry alone, so on a repeated key, it points at the
        // first one and added is false.
        auto [it, added] = table.try_emplace(name.value(), ConvertXml(value));
        if (!added) {
            // The table stores no offsets, so the first occurrence is searched again, only on this
            // failing path. The walk stops at child, which bounds it to the elements before the
            // repeat.
            std::ptrdiff_t first = -1;
            for (const pugi::xml_node& other : root.children()) {
                if (other == child) break;
                if (other.type() == pugi::node_element &&
                    std::string_view(other.attribute("name").value()) == it->first) {
                    first = other.offset_debug();
                    break;
                }
            }
            throw ContentError(fileName, "the key \"" + it->first + "\" occurs twice: at " + where(xml, first) +
                                             " and at " + where(xml, child.offset_debug()));
        }
    }
    return table;
}

}  // namespace PassengerOrvellan
