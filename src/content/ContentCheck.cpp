// The workings of ContentCheck; content/ContentCheck.h says what it is for.
// Sections: Loading, Text keys, Configuration, Translations.
#include "content/ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "engine/Resources.h"
#include "util/DecimalText.h"

namespace PassengerOrvellan {

namespace fs = std::filesystem;

namespace {

// Shared by the configuration filter, the layout scan and isKey, so all three agree on how a key
// begins.
constexpr std::string_view kKeyPrefix = "text_";

// Compares characters directly, which is defined for negative char values too, as the bytes of
// UTF-8 text can be.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isKey(std::string_view s) {
    // At least one digit must follow the prefix, and nothing else may: text_12 is a key, while
    // text_ and text_12a are not.
    if (s.size() <= kKeyPrefix.size() || !s.starts_with(kKeyPrefix)) return false;
    return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(kKeyPrefix.size()), s.end(), isDigit);
}

// "a, b, c (and 4 more)": long lists stay readable in a report.
std::string listSome(const std::vector<std::string>& items, std::size_t most = 10) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        if (i > 0) out += ", ";
        out += items[i];
    }
    // Twelve items with a limit of ten give ten names and " (and 2 more)". An empty list gives an
    // empty string.
    if (items.size() > most) out += " (and " + std::to_string(items.size() - most) + " more)";
    return out;
}

std::string tableName(std::string_view code) { return "strings_" + std::string(code); }

// Works for any record type with an int id, by a linear search.
template <class T>
bool hasId(const std::vector<T>& table, int id) {
    return std::any_of(table.begin(), table.end(), [id](const T& r) { return r.id == id; });
}

// Both ends of the range are included, and a table gets one line for all its gaps. The limit of 40
// is above the longest range asked for here, the 33 ids from 0 to 32, so the gaps are listed in
// full.
template <class T>
void requireIds(const std::vector<T>& table, std::string_view name, int from, int to, std::vector<std::string>& out) {
    std::vector<std::string> absent;
    for (int id = from; id <= to; ++id)
        if (!hasId(table, id)) absent.push_back(std::to_string(id));
    if (!absent.empty())
        out.push_back(std::string(name) + " lacks the id" + (absent.size() > 1 ? "s " : " ") + listSome(absent, 40));
}

template <class T>
void uniqueIds(const std::vector<T>& table, std::string_view name, std::vector<std::string>& out) {
    std::set<int> seen;
    std::set<int> repeated;
    // An insert that fails means the id was there before. Since repeated is a set, an id found
    // three times is named once, and the ids come out in ascending order.
    for (const T& r : table)
        if (!seen.insert(r.id).second) repeated.insert(r.id);
    std::vector<std::string> ids;
    ids.reserve(repeated.size());
    for (int id : repeated) ids.push_back(std::to_string(id));
    if (!ids.empty())
        out.push_back(std::string(name) + " repeats the id" + (ids.size() > 1 ? "s " : " ") + listSome(ids));
}

// The whole text must be used up: 1.5 and -2 pass, while 1.5x, +1 and 1e3 fail, the last because
// the fixed format stops at the e. The result does not depend on the locale.
bool isDecimalNumber(std::string_view s) {
    if (s.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size();
}

// The "{N}" placeholders of a text.
std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        std::size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) ++j;
        // j > i + 1 asks for at least one digit, so {} and {name} are passed over. A placeholder
        // used twice counts once, because the result is a set.
        if (j > i + 1 && j < text.size() && text[j] == '}') out.insert(std::string(text.substr(i, j - i + 1)));
    }
    return out;
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    // For an empty file this sets the failbit of s, yet str() still returns an empty string, so
    // empty and unopenable files stay distinct.
    s << in.rdbuf();
    return s.str();
}

// Every file below the folders with one of the extensions, in a stable order.
std::vector<fs::path> filesBelow(const std::vector<fs::path>& folders, std::initializer_list<std::string_view> exts) {
    std::vector<fs::path> out;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        // The error_code overloads are used so that a folder that does not exist is skipped
        // instead of throwing.
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate code, because an error put into ec would end the loop: one entry whose
            // type cannot be read is skipped and the walk goes on.
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc)) continue;
            const std::string ext = it->path().extension().string();
            if (std::find(exts.begin(), exts.end(), ext) != exts.end()) out.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order. Sorting keeps the order of the keys found, and so
    // which ones a shortened list names, the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The set answers whether a key is known and the vector keeps the order of first appearance, which
// the set would lose.
void addOnce(std::vector<std::string>& keys, std::set<std::string, std::less<>>& seen, std::string_view key) {
    if (seen.insert(std::string(key)).second) keys.emplace_back(key);
}

}  // namespace

// --- Loading ---------------------------------------------------------------------------

void ContentCheck::load() {
    // Everything from an earlier load is dropped first, so a second Run does not repeat old
    // problems or use old tables.
    config_.reset();
    tables_.clear();
    missing_.clear();
    loadProblems_.clear();
    languages_.clear();
    // A ContentError here becomes a problem line and leaves config_ empty. The string tables are
    // still loaded, so one run reports faults in both.
    try {
        config_ = GameConfigManager::ReadConfig("config");
    } catch (const ContentError& e) {
        loadProblems_.push_back(e.what());
    }
    // Each code ends up in languages_, whether its table loaded or not. A table that was not found
    // is also put in missing_; one that was found but could not be read adds a problem and stays
    // out of tables_, so the later checks do not see it.
    for (std::string_view code : TextManager::kTableCodes) {
        ContentReport::Language language;
        language.code = std::string(code);
        language.file = engine::Resources::resolve(tableName(code));
        if (language.file.empty()) {
            missing_.push_back(language.code);
            loadProblems_.push_back("the string table " + tableName(code) + " is missing");
            languages_.push_back(std::move(language));
            continue;
        }
        try {
            TextManager::Table table = TextManager::ReadTable(tableName(code));
            // The size has to be read before the table is moved into tables_ below.
            language.keys = table.size();
            language.loaded = true;
            tables_.emplace(language.code, std::move(table));
        } catch (const ContentError& e) {
            loadProblems_.push_back(e.what());
        }
        languages_.push_back(std::move(language));
    }
}

// Loads afresh, then gathers problems in a fixed order: loading, configuration, layouts, code
// keys, translations. The checks return their lines instead of stopping at the first fault, so a
// single run shows all they find.
ContentReport ContentCheck::Run(const std::vector<std::string>& codeKeys) {
    load();
    ContentReport report;
    report.languages = languages_;
    report.problems = loadProblems_;
    auto add = [&report](std::vector<std::string> lines) {
        report.problems.insert(report.problems.end(), lines.begin(), lines.end());
    };
    // Without a configuration its checks are left out and report.tables is not filled in here, but
    // the layouts and translations are still examined.
    if (config_) {
        const GameConfig& c = *config_;
        report.tables = {
            {"FacilityConfig", c.FacilityConfig.size()},   {"PropagandaConfig", c.PropagandaConfig.size()},
            {"TaskConfig", c.TaskConfig.size()},           {"NewTaskConfig", c.NewTaskConfig.size()},
            {"BuidingConfig", c.BuidingConfig.size()},     {"GuideConfig", c.GuideConfig.size()},
            {"LegendaryConfig", c.LegendaryConfig.size()}, {"TimeLimitedTaskConfig", c.TimeLimitedTaskConfig.size()}};
        add(CheckRequiredIds(c));
        add(CheckUniqueIds(c));
        add(CheckChildStages(c));
        add(CheckValues(c));
        add(CheckKeysExist(ConfigKeys(c), tables_, "the configuration"));
    }
    const fs::path root{engine::Resources::root()};
    add(CheckKeysExist(ScanLayoutKeys({root / "ui", root / "scenes"}), tables_, "the screens and scenes"));
    // codeKeys come from the caller as they are, so a key given twice is counted twice in the
    // report line.
    if (!codeKeys.empty()) add(CheckKeysExist(codeKeys, tables_, "the code"));
    add(CheckTranslations(tables_));
    return report;
}

// --- Text keys -------------------------------------------------------------------------

std::vector<std::string> ContentCheck::ConfigKeys(const GameConfig& c) {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> seen;
    // Fields may hold literal text instead of a key, so anything without the prefix is left out.
    // The full form is tested later by isKey in CheckKeysExist.
    auto take = [&](const std::string& s) {
        if (s.starts_with(kKeyPrefix)) addOnce(keys, seen, s);
    };
    for (const FacilityData& f : c.FacilityConfig) {
        take(f.name);
        take(f.des);
        for (const std::string& s : f.lvUpDes) take(s);
        for (const std::string& s : f.lvUpName) take(s);
        for (const FacilityChild& child : f.children) {
            take(child.name);
            take(child.des);
        }
    }
    for (const PropagandaData& p : c.PropagandaConfig) take(p.name);
    for (const TaskData& t : c.TaskConfig) {
        take(t.name);
        take(t.des);
    }
    for (const BuildData& b : c.BuidingConfig) {
        take(b.name);
        take(b.des);
        take(b.childName);
        take(b.childDes);
        take(b.newChildDes);
    }
    for (const GuideData& g : c.GuideConfig) {
        take(g.name);
        take(g.des);
    }
    for (const TaskData& t : c.NewTaskConfig) {
        take(t.name);
        take(t.des);
    }
    for (const LegendaryData& l : c.LegendaryConfig) {
        take(l.title);
        take(l.des);
    }
    for (const TimeLimitedTaskData& t : c.TimeLimitedTaskConfig) take(t.des);
    return keys;
}

// Searches the raw text of the files and does not parse the JSON, so a key is found whatever field
// it stands in, even in the middle of a longer string.
std::vector<std::string> ContentCheck::ScanLayoutKeys(const std::vector<fs::path>& folders) {
    std::vector<std::string> keys;
    std::set<std::string, std::less<>> seen;
    for (const fs::path& file : filesBelow(folders, {".json"})) {
        const std::optional<std::string> text = readFile(file);
        if (!text) continue;
        // The search goes on one character after the last hit, so a file may hold any number of
        // keys.
        for (std::size_t at = text->find(kKeyPrefix); at != std::string::npos; at = text->find(kKeyPrefix, at + 1)) {
            std::size_t end = at + kKeyPrefix.size();
            while (end < text->size() && isDigit((*text)[end])) ++end;
            // A prefix with no digit after it leaves end just behind the prefix and is not taken.
            if (end > at + kKeyPrefix.size()) addOnce(keys, seen, std::string_view(*text).substr(at, end - at));
        }
    }
    return keys;
}

std::vector<std::string> ContentCheck::CheckKeysExist(const std::vector<std::string>& keys, const Tables& tables,
                                                      std::string_view usedBy) {
    std::vector<std::string> out;
    // Goes over the tables that were loaded, so a missing language gives its one loading problem
    // and not a line naming all the keys.
    for (const auto& [code, table] : tables) {
        std::vector<std::string> absent;
        for (const std::string& key : keys)
            if (isKey(key) && table.find(key) == table.end()) absent.push_back(key);
        if (!absent.empty())
            out.push_back(tableName(code) + " lacks " + std::to_string(absent.size()) + " key" +
                          (absent.size() > 1 ? "s" : "") + " used by " + std::string(usedBy) + ": " + listSome(absent));
    }
    return out;
}

// --- Configuration ---------------------------------------------------------------------

std::vector<std::string> ContentCheck::CheckRequiredIds(const GameConfig& c) {
    std::vector<std::string> out;
    requireIds(c.FacilityConfig, "FacilityConfig", 0, 20, out);
    // Order matters here besides presence: a table with id 0 in second place passes requireIds and
    // is caught by this test.
    if (!c.FacilityConfig.empty() && c.FacilityConfig.front().id != 0)
        out.push_back("FacilityConfig begins with facility " + std::to_string(c.FacilityConfig.front().id) +
                      ", not with the park (0)");
    requireIds(c.BuidingConfig, "BuidingConfig", 0, 2, out);
    requireIds(c.LegendaryConfig, "LegendaryConfig", 1, 8, out);
    requireIds(c.TimeLimitedTaskConfig, "TimeLimitedTaskConfig", 1, 5, out);
    requireIds(c.GuideConfig, "GuideConfig", 0, 32, out);
    // The guide ids form two separate ranges. Nothing is demanded for 33 to 100.
    requireIds(c.GuideConfig, "GuideConfig", 101, 105, out);

    auto checkTargets = [&](const std::vector<TaskData>& tasks, std::string_view name) {
        for (const TaskData& t : tasks) {
            const std::string who = std::string(name) + " task " + std::to_string(t.id);
            const std::string target = " targets " + std::to_string(t.targetId);
            // The target type decides which table targetId points into, so the same number can be
            // right for one type and wrong for another: 20 may be a facility but is never a valid
            // target for type 2.
            switch (t.targetType) {
                case 0:
                case 6:
                    if (!hasId(c.FacilityConfig, t.targetId)) out.push_back(who + target + ", which is no facility");
                    break;
                case 1:
                    if (!hasId(c.BuidingConfig, t.targetId)) out.push_back(who + target + ", which is no building");
                    break;
                case 2:
                    if (t.targetId != 0 && t.targetId != 1)
                        out.push_back(who + target +
                                      ", which is neither the vending machine (0) nor the courier car (1)");
                    break;
                case 3:
                    if (!hasId(c.LegendaryConfig, t.targetId))
                        out.push_back(who + target + ", which is no legendary upgrade");
                    break;
                case 4:
                // Types 4 and 5 have no table to look in, so 0 is the one value accepted.
                case 5:
                    if (t.targetId != 0) out.push_back(who + target + ", expected 0 for its target type");
                    break;
                default:
                    out.push_back(who + " has the unknown target type " + std::to_string(t.targetType));
            }
        }
    };
    checkTargets(c.TaskConfig, "TaskConfig");
    checkTargets(c.NewTaskConfig, "NewTaskConfig");

    for (const LegendaryData& l : c.LegendaryConfig) {
        // An empty mark and "-1" both stand for no mark and need no lookup.
        if (l.mark.empty() || l.mark == "-1") continue;
        int mark = 0;
        auto [end, ec] = std::from_chars(l.mark.data(), l.mark.data() + l.mark.size(), mark);
        // The whole text must be read as an int: 12x stops early and a number too large sets ec,
        // so both are reported as no id. Marks below 100, negative ones included, must then name a
        // facility; from 100 up no lookup is made.
        const bool number = ec == std::errc() && end == l.mark.data() + l.mark.size();
        if (!number)
            out.push_back("LegendaryConfig upgrade " + std::to_string(l.id) + " has the mark \"" + l.mark +
                          "\", which is no id");
        else if (mark < 100 && !hasId(c.FacilityConfig, mark))
            out.push_back("LegendaryConfig upgrade " + std::to_string(l.id) + " marks facility " + l.mark +
                          ", which does not exist");
    }
    return out;
}

// Kept apart from the required ids because hasId is content with the first match and would not
// notice a second record with the same id.
std::vector<std::string> ContentCheck::CheckUniqueIds(const GameConfig& c) {
    std::vector<std::string> out;
    uniqueIds(c.FacilityConfig, "FacilityConfig", out);
    uniqueIds(c.PropagandaConfig, "PropagandaConfig", out);
    uniqueIds(c.TaskConfig, "TaskConfig", out);
    uniqueIds(c.NewTaskConfig, "NewTaskConfig", out);
    uniqueIds(c.BuidingConfig, "BuidingConfig", out);
    uniqueIds(c.GuideConfig, "GuideConfig", out);
    uniqueIds(c.LegendaryConfig, "LegendaryConfig", out);
    uniqueIds(c.TimeLimitedTaskConfig, "TimeLimitedTaskConfig", out);
    // Child ids need to be unique within their own facility only, since each facility numbers its
    // stages from 0.
    for (const FacilityData& f : c.FacilityConfig)
        uniqueIds(f.children, "the child stages of facility " + std::to_string(f.id), out);
    return out;
}

std::vector<std::string> ContentCheck::CheckChildStages(const GameConfig& c) {
    std::vector<std::string> out;
    for (const FacilityData& f : c.FacilityConfig) {
        const std::string who = "facility " + std::to_string(f.id);
        const auto& ch = f.children;
        if (ch.empty()) {
            out.push_back(who + " has no child stage");
            continue;
        }
        // The stages must form an unbroken chain in which each begins at the level where the one
        // before ends. Levels 1 to 10, 10 to 25 and 25 to -1 are accepted; starting the second at
        // 11 is reported.
        for (std::size_t k = 0; k < ch.size(); ++k) {
            const std::string stage = who + " stage " + std::to_string(k);
            const bool last = k + 1 == ch.size();
            if (ch[k].id != static_cast<int>(k))
                out.push_back(stage + " has the id " + std::to_string(ch[k].id) + ", expected " + std::to_string(k));
            if (k == 0 && ch[k].minLv != 1)
                out.push_back(stage + " begins at level " + std::to_string(ch[k].minLv) + ", expected 1");
            if (last) {
                if (ch[k].maxLv != -1)
                    out.push_back(stage + " is the last but ends at level " + std::to_string(ch[k].maxLv) +
                                  " instead of being open-ended (-1)");
                // Leaving here for the last stage is what keeps ch[k + 1] below inside the vector.
                continue;
            }
            if (ch[k].maxLv == -1) {
                out.push_back(stage + " is open-ended (-1) but is not the last stage");
                // With -1 as the end, the two comparisons below would only repeat the same fault
                // in other words.
                continue;
            }
            if (ch[k].maxLv <= ch[k].minLv)
                out.push_back(stage + " ends at level " + std::to_string(ch[k].maxLv) + ", not after its start " +
                              std::to_string(ch[k].minLv));
            if (ch[k + 1].minLv != ch[k].maxLv)
                out.push_back(who + " stage " + std::to_string(k + 1) + " begins at level " +
                              std::to_string(ch[k + 1].minLv) + " but stage " + std::to_string(k) + " ends at " +
                              std::to_string(ch[k].maxLv));
        }
    }
    return out;
}

std::vector<std::string> ContentCheck::CheckValues(const GameConfig& c) {
    std::vector<std::string> out;
    auto integer = [&out](const std::string& text, const std::string& what) {
        if (!Core::Utilities::IsDecimalInteger(text))
            out.push_back(what + " \"" + text + "\" is not a decimal integer");
    };
    for (const FacilityData& f : c.FacilityConfig) {
        const std::string who = "facility " + std::to_string(f.id);
        integer(f.newCost, who + " newCost");
        // Placed after the cost test, so the park's newCost is checked like the others while its
        // values and track names are not.
        if (f.id == 0) continue;  // the park has formulas of its own
        auto values = [&](const std::vector<std::string>& v, const char* name) {
            if (v.size() < 3) {
                out.push_back(who + " " + name + " holds " + std::to_string(v.size()) + " entries, expected 3");
                // Returns before the loop, which reads entries 0 to 2 and would run past a shorter
                // list. Entries after the third are not looked at.
                return;
            }
            for (std::size_t i = 0; i < 3; ++i)
                if (!isDecimalNumber(v[i]))
                    out.push_back(who + " " + name + "[" + std::to_string(i) + "] \"" + v[i] + "\" is not a number");
        };
        values(f.value1, "value1");
        values(f.value2, "value2");
        values(f.value3, "value3");
        // Counts the entries and not their content; whether the keys in them exist is left to
        // CheckKeysExist.
        if (f.lvUpName.size() < 3)
            out.push_back(who + " names " + std::to_string(f.lvUpName.size()) + " of its 3 tracks");
        if (f.lvUpDes.size() < 3)
            out.push_back(who + " describes " + std::to_string(f.lvUpDes.size()) + " of its 3 tracks");
    }
    for (const PropagandaData& p : c.PropagandaConfig)
        integer(p.newCost, "campaign " + std::to_string(p.id) + " newCost");
    for (const TaskData& t : c.TaskConfig) integer(t.awardNum, "TaskConfig task " + std::to_string(t.id) + " awardNum");
    for (const TaskData& t : c.NewTaskConfig)
        integer(t.awardNum, "NewTaskConfig task " + std::to_string(t.id) + " awardNum");
    return out;
}

// --- Translations ----------------------------------------------------------------------

bool ContentCheck::IsUniversalText(std::string_view text) {
    // Drop markup ("<color=#fff>") and placeholders ("{0}"), then look at the words left.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '<' || ch == '{') {
            const char close = ch == '<' ? '>' : '}';
            const std::size_t end = text.find(close, i);
            if (end != std::string_view::npos) {
                // Jumps to the closing bracket, and the loop's ++i then steps over it. A bracket
                // that is never closed is kept as an ordinary character.
                i = end;
                // The space keeps the neighbours apart: Lv{0}MAX becomes the words Lv and MAX, not
                // the unknown word LvMAX.
                plain += ' ';
                continue;
            }
        }
        plain += ch;
    }
    // The words have three letters at most, so alone they would pass by the letter count anyway.
    // The list matters for combinations such as "VIP MAX", with six letters.
    static const std::set<std::string, std::less<>> kUniversal{"VIP", "OK", "MAX", "Max", "Lv", "LV", "ID", "x", "X"};
    std::size_t letters = 0;
    bool onlyUniversalWords = true;
    std::string word;
    auto endWord = [&] {
        if (!word.empty() && kUniversal.find(word) == kUniversal.end()) onlyUniversalWords = false;
        word.clear();
    };
    for (char ch : plain) {
        // The cast is needed because isalpha is undefined for negative char values.
        if (std::isalpha(static_cast<unsigned char>(ch))) {
            ++letters;
            word += ch;
        } else {
            endWord();
        }
    }
    // A text that ends in a letter has no separator after its last word, so that word is tested
    // here.
    endWord();
    // "12/20" and "Go" pass by the count; "Park" has four letters and is not in the list, so it
    // needs a translation.
    return letters <= 3 || onlyUniversalWords;
}

std::vector<std::string> ContentCheck::CheckTranslations(const Tables& tables) {
    std::vector<std::string> out;
    auto english = tables.find("en");
    if (english == tables.end()) {
        // With no tables at all nothing is added, since load() has already reported each one that
        // failed.
        if (!tables.empty()) out.push_back("no English table to compare the translations with");
        return out;
    }
    std::vector<const std::pair<const std::string, std::string>*> entries;
    for (const auto& entry : english->second) entries.push_back(&entry);
    // Sorting by key makes the report independent of the table's own order. It compares text, so
    // text_10 comes before text_2. Pointers are enough, as the tables do not change during the
    // check.
    std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });

    for (const auto& [code, table] : tables) {
        if (code == "en") continue;
        std::vector<std::string> absent;
        std::vector<std::string> copies;
        std::vector<std::string> lost;
        for (const auto* entry : entries) {
            auto it = table.find(entry->first);
            if (it == table.end()) {
                absent.push_back(entry->first);
                // A key that is absent has no text to compare, so it is not counted as a copy or a
                // lost placeholder as well.
                continue;
            }
            // A translation equal to the English text counts as a copy unless the text reads the
            // same in any language, as "VIP {0}" does.
            if (it->second == entry->second && !IsUniversalText(entry->second))
                copies.push_back(entry->first + " \"" + entry->second + "\"");
            // Compares in one direction: if the English text has {0} and {1} and the translation
            // just {0}, the line names the key with {1}. A key that loses two placeholders is
            // counted twice.
            for (const std::string& p : placeholders(entry->second))
                if (it->second.find(p) == std::string::npos) lost.push_back(entry->first + " " + p);
        }
        const std::string name = tableName(code);
        if (!absent.empty())
            out.push_back(name + " lacks " + std::to_string(absent.size()) + " key" + (absent.size() > 1 ? "s" : "") +
                          " of the English table: " + listSome(absent));
        // The limit is 5 here because the entries carry whole texts and not just keys.
        if (!copies.empty())
            out.push_back(name + " copies " + std::to_string(copies.size()) + " English text" +
                          (copies.size() > 1 ? "s" : "") + ": " + listSome(copies, 5));
        if (!lost.empty())
            out.push_back(name + " drops " + std::to_string(lost.size()) + " placeholder" +
                          (lost.size() > 1 ? "s" : "") + " of the English texts: " + listSome(lost));
    }
    return out;
}

}  // namespace PassengerOrvellan
