// Checks of the shipped content: the configuration document and the seven
// string tables, as the game's rules need them. Shared by the content tests
// and `station config check`.
//
// Sections: loading (every file, damage recorded as a problem), the checks
// (each a static function over loaded data, returning its problems as lines),
// and Run, which loads, checks everything and sums it up.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameConfig.h"
#include "content/TextManager.h"

namespace PassengerOrvellan {

struct ContentReport {
    struct TableCount {
        std::string name;  // "FacilityConfig"
        std::size_t count = 0;
    };
    struct Language {
        std::string code;  // "pt-rBR"
        std::string file;  // the resolved path, empty when the table is missing
        std::size_t keys = 0;
        bool loaded = false;
    };
    std::vector<TableCount> tables;
    std::vector<Language> languages;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

class ContentCheck {
public:
    using Tables = std::map<std::string, TextManager::Table, std::less<>>;  // by code ("en", "zh-rTW")

    // Loads the configuration (unlocalized) and every string table from the
    // current resources root. A missing or damaged file is kept as a problem.
    void load();

    const std::optional<GameConfig>& config() const { return config_; }
    const Tables& tables() const { return tables_; }
    // Codes of the tables whose file does not exist at all.
    const std::vector<std::string>& missingTables() const { return missing_; }
    // Why a file could not be loaded (missing, damaged), one line each.
    const std::vector<std::string>& loadProblems() const { return loadProblems_; }
    const std::vector<ContentReport::Language>& languages() const { return languages_; }

    // Loads, runs every check (with the keys used by the code, when given: the
    // developers' tools find them in the source, tools/SourceKeys.h) and sums up.
    ContentReport Run(const std::vector<std::string>& codeKeys = {});

    // --- Text keys -------------------------------------------------------------------
    // Every field of the configuration that holds a text key, in table order (repeats kept once).
    static std::vector<std::string> ConfigKeys(const GameConfig& config);
    // Every "text_<digits>" in the layout files (.json) below the folders.
    static std::vector<std::string> ScanLayoutKeys(const std::vector<std::filesystem::path>& folders);
    // Each key exists in every table given; usedBy says where the keys come from.
    static std::vector<std::string> CheckKeysExist(const std::vector<std::string>& keys, const Tables& tables,
                                                   std::string_view usedBy);

    // --- Configuration ----------------------------------------------------------------
    // The ids the rules ask for: facilities 0..20 (the park first), buildings 0..2,
    // legendary upgrades 1..8, time-limited tasks 1..5, tutorial steps 0..32 and
    // 101..105, the targets of tasks, and the marks of legendary upgrades.
    static std::vector<std::string> CheckRequiredIds(const GameConfig& config);
    // No id occurs twice in a table, nor a child stage id within a facility.
    static std::vector<std::string> CheckUniqueIds(const GameConfig& config);
    // Child stages: ids 0, 1, 2... in order, the first from level 1, each beginning
    // where the one before ends, only the last open-ended (-1).
    static std::vector<std::string> CheckChildStages(const GameConfig& config);
    // Amounts are decimal text and the value arrays hold what the formulas read.
    static std::vector<std::string> CheckValues(const GameConfig& config);

    // --- Translations -----------------------------------------------------------------
    // Against the English table: no key missing, no English copy (short universal
    // texts aside), every "{N}" placeholder kept.
    static std::vector<std::string> CheckTranslations(const Tables& tables);
    // A text that reads the same in every language: numbers, format-only texts,
    // and a few universal words ("VIP", "OK", "MAX", "Lv.").
    static bool IsUniversalText(std::string_view text);

private:
    std::optional<GameConfig> config_;
    Tables tables_;
    std::vector<std::string> missing_;
    std::vector<std::string> loadProblems_;
    std::vector<ContentReport::Language> languages_;
};

}  // namespace PassengerOrvellan
