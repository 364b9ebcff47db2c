// station pacing REPORT...: the pacing table of autoplayed runs, in Markdown,
// from the JSON reports of `station run --autoplay greedy --report FILE` (one
// column a run): when each facility opened, and the longest wait between two
// purchases with the game time it began. docs/economy.md holds its output.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "engine/Engine.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

namespace station {
namespace {

using json = nlohmann::json;
using PassengerOrvellan::ContentError;
using PassengerOrvellan::TextManager;

struct Run {
    std::string label;                     // "seed 1"
    std::map<int, double> openedAt;        // facility id -> game second
    double longestWait = 0, waitFrom = 0;  // seconds; the second the wait began
    double gameSeconds = 0;
};

std::string duration(double seconds) {
    char out[32];
    if (seconds < 3600)
        std::snprintf(out, sizeof out, "%.1f min", seconds / 60);
    else
        std::snprintf(out, sizeof out, "%.1f h", seconds / 3600);
    return out;
}

// Reads one report; false (after saying why) when it is not one of an autoplayed run.
bool readRun(const std::string& path, Run& run) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "station pacing: cannot read " << path << "\n";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    const std::optional<json> parsed = engine::parseJsonText(text, problem);
    if (!parsed) {
        std::cerr << "station pacing: " << path << ": " << problem << "\n";
        return false;
    }
    const json& j = *parsed;
    if (!j.is_object() || !j.contains("purchases") || !j["purchases"].is_array() || !j.contains("facilities") ||
        !j["facilities"].is_array()) {
        std::cerr << "station pacing: " << path << " is not the report of an autoplayed run\n";
        return false;
    }
    try {
        run.label = j.contains("seed") ? "seed " + std::to_string(j["seed"].get<long long>()) : path;
        run.gameSeconds = j.value("gameSeconds", 0.0);
        for (const auto& f : j["facilities"])
            if (f.contains("unlockedAt") && f["unlockedAt"].is_number() && f["unlockedAt"].get<double>() > 0)
                run.openedAt[f.at("id").get<int>()] = f["unlockedAt"].get<double>();
        double last = -1;
        for (const auto& p : j["purchases"]) {
            const double at = p.at("second").get<double>();
            if (last >= 0 && at - last > run.longestWait) {
                run.longestWait = at - last;
                run.waitFrom = last;
            }
            last = at;
        }
        if (last >= 0 && run.gameSeconds - last > run.longestWait) {
            run.longestWait = run.gameSeconds - last;
            run.waitFrom = last;
        }
    } catch (const json::exception& e) {
        std::cerr << "station pacing: " << path << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

int runPacing(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "pacing")) return 2;
    if (args.empty()) return usageError("pacing", "expected one or more REPORT files");
    std::vector<Run> runs(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!readRun(args[i], runs[i])) return 1;

    engine::Log::setEcho(false);
    engine::Engine engine(toolEngineSettings(common));
    TextManager::Table names;
    try {
        names = TextManager::ReadTable(TextManager::TableForCode("en")->resourceName);
    } catch (const ContentError& e) {
        std::cerr << "station pacing: " << e.what() << "\n";
        return 1;
    }
    std::cout << "| Facility |";
    for (const auto& r : runs) std::cout << " Opened (" << r.label << ") |";
    std::cout << "\n|---|";
    for (std::size_t i = 0; i < runs.size(); ++i) std::cout << "---|";
    std::cout << "\n";
    for (const auto& data : PassengerOrvellan::GameConfigManager::instance().Config().FacilityConfig) {
        if (data.id < 2) continue;  // open from the start
        if (std::none_of(runs.begin(), runs.end(), [&](const Run& r) { return r.openedAt.count(data.id) > 0; }))
            continue;
        const auto name = names.find(data.name);
        std::cout << "| " << data.id << " " << (name == names.end() ? data.name : name->second) << " |";
        for (const auto& r : runs) {
            const auto at = r.openedAt.find(data.id);
            std::cout << " " << (at == r.openedAt.end() ? "-" : duration(at->second)) << " |";
        }
        std::cout << "\n";
    }
    std::cout << "| Longest wait between purchases |";
    for (const auto& r : runs)
        std::cout << " " << duration(r.longestWait) << " (from " << duration(r.waitFrom) << ") |";
    std::cout << "\n";
    return 0;
}

const Command kPacing{"pacing", "REPORT... [--assets DIR]",
                      "prints the pacing table (Markdown) of autoplayed runs from their --report files: when each "
                      "facility opened and the longest wait between purchases",
                      &runPacing};

}  // namespace
}  // namespace station
