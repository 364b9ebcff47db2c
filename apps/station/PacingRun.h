// One autoplayed run as `station pacing` reads it from a `station run --report`
// file: when each facility opened, when each purchase was made, and the
// timeline's money, shown income and credited money a game minute.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace station {

struct PacingRun {
    struct Minute {
        double second = 0;
        double money = 0;            // the balance at the end of the minute
        double incomePerSecond = 0;  // the income estimate at the minute's end (without doubling)
        double shownPerSecond = 0;   // the top bar's income over the minute (doubled while double earnings ran)
        double credited = 0;         // credited by the counters since the start
        bool away = false;           // the game was in the background all this minute
    };
    std::string label;               // "greedy, seed 1"
    std::map<int, double> openedAt;  // facility id -> game second
    std::vector<double> purchases;   // game seconds, in order
    std::vector<Minute> timeline;
    double gameSeconds = 0;
    double soldOutSeconds = -1;  // when nothing was left to buy, or -1
    double firstCreditSeconds = -1;

    // The longest stretch without a purchase that begins before `untilSecond`
    // (the run's end closes the last one); its length and the second it began.
    std::pair<double, double> LongestWait(double untilSecond) const;
    // The longest time between two unlocks in table order: length, and the
    // facility whose opening ended it (0 for none).
    std::pair<double, int> LongestUnlockGap() const;
    // Shown income ÷ credited income over each game hour, the first hour from
    // its tenth minute, counting only the minutes the game ran: (hour index,
    // ratio), hours with nothing credited skipped.
    std::vector<std::pair<int, double>> ShownOverCredited() const;
};

// Reads one report; false (after saying why on stderr) when it is not one of an autoplayed run.
bool ReadPacingRun(const std::string& path, PacingRun& run);

// An SVG plot of the runs: money (solid) and income a second (dashed) over game
// hours on a log scale, a dot per unlock with its facility's id. False when the
// file cannot be written.
bool WritePacingSvg(const std::string& path, const std::vector<PacingRun>& runs);

}  // namespace station
