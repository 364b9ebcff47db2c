// station pacing REPORT... [--svg FILE]: the pacing table of autoplayed runs,
// in Markdown, from the JSON reports of `station run --autoplay ... --report
// FILE` (one column a run): when each facility opened, the longest waits
// between purchases and between unlocks, how far the income the top bar shows
// is from the income the counters credit, and the first credit; with --svg,
// the plot of money and income over time. docs/economy.md holds its output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "PacingRun.h"
#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "content/TextManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace station {
namespace {

using PassengerOrvellan::ContentError;
using PassengerOrvellan::TextManager;

// Turns the JSON reports of finished runs into one Markdown table on standard output, a column per
// run. All reports are read first, then an engine is started so that facility names and the
// facility list can be loaded. The facility rows come next, followed by summary rows whose figures
// PacingRun works out and the helpers here turn into text. The optional plot is written last from
// the same runs.
std::string duration(double seconds) {
    char out[32];
    // A negative time stands for something that did not happen in the run. The unit is chosen
    // before rounding, so 90 gives "1.5 min" but 59.96 gives "60.0 s".
    if (seconds < 0)
        std::snprintf(out, sizeof out, "-");
    else if (seconds < 60)
        std::snprintf(out, sizeof out, "%.1f s", seconds);
    else if (seconds < 3600)
        std::snprintf(out, sizeof out, "%.1f min", seconds / 60);
    else
        std::snprintf(out, sizeof out, "%.1f h", seconds / 3600);
    return out;
}

// "0.92–1.21 (worst 1.21 in hour 3)": the range of a run's hourly ratios.
std::string ratioRange(const std::vector<std::pair<int, double>>& ratios) {
    // front() below needs at least one ratio.
    if (ratios.empty()) return "-";
    double lo = ratios.front().second, hi = lo, worst = lo;
    int worstHour = ratios.front().first;
    for (const auto& [hour, r] : ratios) {
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        // Distance from 1 is measured on a log scale, so half and double count as equally far off.
        // Of 0.80 and 1.21 the worst is 0.80 (0.22 against 0.19). On a tie the earlier entry
        // stays.
        if (std::abs(std::log(r)) > std::abs(std::log(worst))) {
            worst = r;
            worstHour = hour;
        }
    }
    char out[96];
    // Hours are counted from 0 in the data and from 1 in the text: hour 2 prints as "hour 3".
    std::snprintf(out, sizeof out, "%.2f–%.2f (worst %.2f in hour %d)", lo, hi, worst, worstHour + 1);
    return out;
}

int runPacing(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "pacing")) return 2;
    std::string svgPath;
    bool bad = false;
    takeOption(args, "--svg", svgPath, bad);
    if (bad) return usageError("pacing", "--svg needs a FILE");
    if (args.empty()) return usageError("pacing", "expected one or more REPORT files");
    // runs[i] belongs to args[i], so the columns follow the order of the command line. The first
    // report that fails to read ends the command before any of the table is printed.
    std::vector<PacingRun> runs(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!ReadPacingRun(args[i], runs[i])) return 1;

    // Set before the engine is built, so that its start-up is covered too.
    engine::Log::setEcho(false);
    engine::Engine engine(toolEngineSettings(common));
    TextManager::Table names;
    try {
        // Names are taken from the English table whatever language the game is set to. Loading it
        // before the header means a content error leaves no half-printed table.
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
        // A facility that no run opened gets no row; one opened in just some runs shows "-" in the
        // other columns.
        if (std::none_of(runs.begin(), runs.end(), [&](const PacingRun& r) { return r.openedAt.count(data.id) > 0; }))
            continue;
        // A name missing from the table falls back to its key.
        const auto name = names.find(data.name);
        std::cout << "| " << data.id << " " << (name == names.end() ? data.name : name->second) << " |";
        for (const auto& r : runs) {
            const auto at = r.openedAt.find(data.id);
            std::cout << " " << (at == r.openedAt.end() ? "-" : duration(at->second)) << " |";
        }
        std::cout << "\n";
    }
    // Prints one summary row; cell maps a run to its text and is called in the header's column
    // order.
    auto row = [&](const char* what, auto cell) {
        std::cout << "| " << what << " |";
        for (const auto& r : runs) std::cout << " " << cell(r) << " |";
        std::cout << "\n";
    };
    row("Everything bought", [](const PacingRun& r) {
        return r.soldOutSeconds >= 0 ? duration(r.soldOutSeconds) : std::string("not in the run");
    });
    // The limit is in seconds, 28800 here; the next row passes the run's whole length instead.
    row("Longest wait between purchases, first 8 h", [](const PacingRun& r) {
        const auto [wait, from] = r.LongestWait(8 * 3600);
        return duration(wait) + " (from " + duration(from) + ")";
    });
    row("Longest wait between purchases", [](const PacingRun& r) {
        const auto [wait, from] = r.LongestWait(r.gameSeconds);
        return duration(wait) + " (from " + duration(from) + ")";
    });
    row("Longest gap between unlocks", [](const PacingRun& r) {
        const auto [gap, ending] = r.LongestUnlockGap();
        // An ending facility of 0 means there is no gap to show.
        return ending == 0 ? std::string("-") : duration(gap) + " (before facility " + std::to_string(ending) + ")";
    });
    row("Income shown ÷ credited, per game hour", [](const PacingRun& r) { return ratioRange(r.ShownOverCredited()); });
    row("First money credited", [](const PacingRun& r) { return duration(r.firstCreditSeconds); });
    // The table is already out by now, so a failed plot changes just the exit status.
    if (!svgPath.empty() && !WritePacingSvg(svgPath, runs)) return 1;
    return 0;
}

const Command kPacing{"pacing", "REPORT... [--svg FILE] [--assets DIR]",
                      "prints the pacing table (Markdown) of autoplayed runs from their --report files: when each "
                      "facility opened, the longest waits between purchases and unlocks, the income shown against "
                      "the income credited, and the first credit; --svg also draws money and income over time",
                      &runPacing};

}  // namespace
}  // namespace station
