// Reading autoplayed runs' reports and drawing their pacing plot.
#include "PacingRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/JsonText.h"
#include "platform/AtomicFile.h"

namespace station {
namespace {

using json = nlohmann::json;

// Money in a report is a decimal string of any length; a plot needs only its size.
double amountOf(const json& v) {
    // A plain JSON number is taken as well as a string.
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) throw std::runtime_error("expected an amount, found " + std::string(v.type_name()));
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // The whole string has to be used up, so "12abc" is refused, and so is an empty one. A figure
    // too large for a double comes back from strtod as infinity and is refused too.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(d))
        throw std::runtime_error("\"" + s + "\" is not an amount");
    return d;
}

}  // namespace

// Each purchase opens a wait that the next one closes. With purchases at 10, 50 and 400 in a run
// of 1000 seconds the waits are 40, 350 and 600, giving {600, 400}; with untilSecond 300 the loop
// stops before the third and gives {350, 50}. The time before the first purchase is not counted,
// and a run without purchases gives {0, 0}.
std::pair<double, double> PacingRun::LongestWait(double untilSecond) const {
    double longest = 0, from = 0;
    for (std::size_t i = 0; i < purchases.size(); ++i) {
        if (purchases[i] >= untilSecond) break;
        // After the last purchase the player waits to the end, unless nothing was left to buy.
        const double end = soldOutSeconds >= 0 ? std::min(gameSeconds, soldOutSeconds) : gameSeconds;
        const double next = i + 1 < purchases.size() ? purchases[i + 1] : end;
        // The comparison is strict, so of equal waits the earliest is kept.
        if (next - purchases[i] > longest) {
            longest = next - purchases[i];
            from = purchases[i];
        }
    }
    return {longest, from};
}

// The map runs by facility id, so each gap is measured from the facility before it in id order,
// the first from second 0. One that opened earlier than its predecessor gives a negative gap,
// which cannot win but still becomes the next starting point: openings at 100, 700 and 650 for ids
// 1, 2 and 3 give gaps of 100, 600 and -50, so {600, 2}.
std::pair<double, int> PacingRun::LongestUnlockGap() const {
    double longest = 0, previous = 0;
    int ending = 0;
    for (const auto& [id, at] : openedAt) {
        if (at - previous > longest) {
            longest = at - previous;
            ending = id;
        }
        previous = at;
    }
    return {longest, ending};
}

// The shown rate is averaged over an hour's samples, while the credited rate is the money gained
// divided by the seconds it took. The credited field is a running total, so each sample counts by
// its difference from the one before; that is why the loop starts at 1 and fewer than two samples
// give nothing.
std::vector<std::pair<int, double>> PacingRun::ShownOverCredited() const {
    std::vector<std::pair<int, double>> out;
    if (timeline.size() < 2) return out;
    // A started hour counts as one, so 7260 seconds make 3 hours; the small subtraction keeps
    // rounding noise at an exact hour from adding an empty one.
    const int hours = static_cast<int>(std::ceil(timeline.back().second / 3600 - 1e-9));
    for (int h = 0; h < hours; ++h) {
        const double from = h == 0 ? 600 : h * 3600.0, to = (h + 1) * 3600.0;
        double shown = 0, credited = 0, seconds = 0;
        int samples = 0;
        for (std::size_t i = 1; i < timeline.size(); ++i) {
            const Minute& m = timeline[i];
            // A sample stands for the minute that ends at it, so the one at 3600 belongs to hour
            // 0, not hour 1. Skipping an away minute drops its credit as well, because the next
            // sample is measured from the away minute's own total.
            if (m.away || m.second <= from + 1e-6 || m.second > to + 1e-6) continue;
            shown += m.shownPerSecond;
            ++samples;
            credited += m.credited - timeline[i - 1].credited;
            seconds += m.second - timeline[i - 1].second;
        }
        // This guards the division below, and also leaves out reports without credited figures,
        // which ReadPacingRun stores as 0.
        if (samples == 0 || credited <= 0) continue;
        // For example, samples averaging 12 a second against 600 credited in 60 seconds, which is
        // 10 a second, give a ratio of 1.2.
        out.emplace_back(h, shown / samples / (credited / seconds));
    }
    return out;
}

// Purchases and timeline are appended to what run already holds, so pass a fresh one. After a
// false return it may be partly filled.
bool ReadPacingRun(const std::string& path, PacingRun& run) {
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
    // Each contains() has to come before its lookup, because indexing a const json object by a
    // missing key is undefined behaviour.
    if (!j.is_object() || !j.contains("purchases") || !j["purchases"].is_array() || !j.contains("facilities") ||
        !j["facilities"].is_array()) {
        std::cerr << "station pacing: " << path << " is not the report of an autoplayed run\n";
        return false;
    }
    // From here a missing required field or a wrong type throws, and the handler below turns that
    // into a message naming the file.
    try {
        const std::string persona = j.value("autoplay", std::string("greedy"));
        run.label = j.contains("seed") ? persona + ", seed " + std::to_string(j["seed"].get<long long>()) : path;
        run.gameSeconds = j.value("gameSeconds", 0.0);
        // A report without these two times keeps -1, which LongestWait takes as never sold out.
        run.soldOutSeconds = j.value("soldOutSeconds", -1.0);
        run.firstCreditSeconds = j.value("firstCreditSeconds", -1.0);
        // A facility whose unlockedAt is absent, null or 0 gets no entry, so it neither ends an
        // unlock gap nor gets a dot in the plot.
        for (const auto& f : j["facilities"])
            if (f.contains("unlockedAt") && f["unlockedAt"].is_number() && f["unlockedAt"].get<double>() > 0)
                run.openedAt[f.at("id").get<int>()] = f["unlockedAt"].get<double>();
        for (const auto& p : j["purchases"]) run.purchases.push_back(p.at("second").get<double>());
        // LongestWait subtracts neighbours and stops at the first purchase past its limit, so it
        // needs ascending order.
        std::sort(run.purchases.begin(), run.purchases.end());
        if (j.contains("timeline") && j["timeline"].is_array())
            for (const auto& m : j["timeline"]) {
                PacingRun::Minute minute;
                // The report counts in minutes and the rest of the code in seconds: minute 90
                // becomes 5400.
                minute.second = m.at("minute").get<double>() * 60;
                minute.money = amountOf(m.at("money"));
                minute.incomePerSecond = amountOf(m.at("incomePerSecond"));
                // What the top bar showed (doubled while double earnings ran); older reports lack it.
                minute.shownPerSecond =
                    m.contains("shownPerSecond") ? amountOf(m["shownPerSecond"]) : minute.incomePerSecond;
                minute.credited = m.contains("credited") ? amountOf(m["credited"]) : 0;
                minute.away = m.value("away", false);
                run.timeline.push_back(minute);
            }
    } catch (const std::exception& e) {
        std::cerr << "station pacing: " << path << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

namespace {

// A round figure for an axis label: 1, 10, 100, 1K, ... 1e15 and up as powers of ten.
std::string powerLabel(int exponent) {
    static const char* const kUnits[] = {"", "K", "M", "B", "T"};
    // The five units cover exponents 0 to 14; this test keeps the index below inside the table.
    if (exponent < 0 || exponent >= 15) return "1e" + std::to_string(exponent);
    // The remainder by 3 gives the zeros and the quotient the unit: exponent 4 gives "10" and "K",
    // so "10K".
    std::string digits = "1" + std::string(static_cast<std::size_t>(exponent % 3), '0');
    return digits + kUnits[exponent / 3];
}

std::string hourLabel(double hours) {
    char out[24];
    // %g drops trailing zeros, giving "0.25 h" and "2 h".
    std::snprintf(out, sizeof out, "%g h", hours);
    return out;
}

const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#17becf", "#8c564b"};

}  // namespace

// The axis ranges are taken over all runs first, since every line and dot is placed by the same x
// and y scales. The picture is then built as text in painting order, grid, frame and runs, so that
// the lines lie over the grid.
bool WritePacingSvg(const std::string& path, const std::vector<PacingRun>& runs) {
    constexpr double kWidth = 960, kHeight = 540, kLeft = 70, kRight = 20, kTop = 40, kBottom = 50;
    // hours starts at 1 so that x() never divides by zero, and lo starts above hi so that a plot
    // without usable values can be told apart.
    double hours = 1, lo = 1e300, hi = 1;
    for (const auto& r : runs) {
        hours = std::max(hours, r.gameSeconds / 3600);
        for (const auto& m : r.timeline)
            for (double v : {m.money, m.incomePerSecond})
                if (v >= 1) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
    }
    // The axis runs between whole powers of ten: values from 250 to 40000 give exponents 2 to 5.
    // With no value of at least 1 it starts at 0.
    const int minExp = lo > hi ? 0 : static_cast<int>(std::floor(std::log10(lo)));
    // At least one power of ten is kept between the ends, or y() would divide by zero when every
    // value is 1.
    const int maxExp = std::max(minExp + 1, static_cast<int>(std::ceil(std::log10(hi))));
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // In a plot of 2 hours, second 3600 lands halfway across the 870 wide plot area, at 70 + 435 =
    // 505.
    auto x = [&](double second) { return kLeft + plotW * (second / 3600) / hours; };
    auto y = [&](double v) {
        // Amounts below 1 are drawn as 1, since zero has no logarithm. SVG's y grows downwards,
        // hence the 1 minus: with exponents 0 to 6, an amount of 1000 lands at 40 + 450 * 0.5 =
        // 265.
        const double e = std::log10(std::max(v, 1.0));
        return kTop + plotH * (1 - (e - minExp) / (maxExp - minExp));
    };
    std::ostringstream svg;
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kLeft
        << "\" y=\"24\" font-size=\"15\">Money (solid) and income a second (dashed) over "
           "game time; a dot per unlock</text>\n";
    // Grid: a line a power of ten, and hour marks at a round step.
    for (int e = minExp; e <= maxExp; ++e) {
        const double gy = y(std::pow(10.0, e));
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << gy << "\" x2=\"" << kWidth - kRight << "\" y2=\"" << gy
            << "\" stroke=\"#ddd\"/><text x=\"" << kLeft - 6 << "\" y=\"" << gy + 4 << "\" text-anchor=\"end\">"
            << powerLabel(e) << "</text>\n";
    }
    const double steps[] = {0.25, 0.5, 1, 2, 4, 6, 12, 24, 48};
    double step = steps[0];
    // Takes the first step that leaves at most 16 intervals: 10 hours would make 40 at 0.25 and 20
    // at 0.5, so the marks stand 1 hour apart.
    for (double s : steps)
        if (hours / s <= 16) {
            step = s;
            break;
        }
    // The small allowance keeps the mark at the right edge when hours carries rounding noise.
    for (double h = 0; h <= hours + 1e-9; h += step) {
        const double gx = x(h * 3600);
        svg << "<line x1=\"" << gx << "\" y1=\"" << kTop << "\" x2=\"" << gx << "\" y2=\"" << kHeight - kBottom
            << "\" stroke=\"#eee\"/><text x=\"" << gx << "\" y=\"" << kHeight - kBottom + 16
            << "\" text-anchor=\"middle\">" << hourLabel(h) << "</text>\n";
    }
    svg << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\"" << plotH
        << "\" fill=\"none\" stroke=\"#888\"/>\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& r = runs[i];
        const char* colour = kColours[i % std::size(kColours)];
        for (int series = 0; series < 2; ++series) {
            svg << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\""
                << (series == 1 ? " stroke-dasharray=\"5,3\"" : "") << " points=\"";
            // A pixel column of samples is drawn by its first, highest, lowest and
            // last points: the line looks the same, and a month of minutes stays small.
            std::size_t i = 0;
            // The inner loop moves i on through the samples that share a pixel column. The first
            // of them matches its own column, so every pass advances.
            while (i < r.timeline.size()) {
                const double column = std::floor(x(r.timeline[i].second));
                double first = 0, top = 1e300, bottom = -1e300, last = 0;
                for (; i < r.timeline.size() && std::floor(x(r.timeline[i].second)) == column; ++i) {
                    const auto& m = r.timeline[i];
                    last = y(series == 0 ? m.money : m.incomePerSecond);
                    // A top still at its starting value marks the column's first sample.
                    if (top == 1e300) first = last;
                    top = std::min(top, last);
                    bottom = std::max(bottom, last);
                }
                // The four points share one x, so a column with a spread becomes a vertical stroke
                // entered at its first value and left at its last; a lone sample is just repeated.
                for (double py : {first, top, bottom, last}) svg << column << "," << py << " ";
            }
            svg << "\"/>\n";
        }
        // Unlocks sit on the money line, at the balance of the minute they fell in.
        for (const auto& [id, at] : r.openedAt) {
            // An unlock later than the last sample finds no minute and stays at 1.
            double money = 1;
            for (const auto& m : r.timeline)
                if (m.second >= at) {
                    money = m.money;
                    break;
                }
            svg << "<circle cx=\"" << x(at) << "\" cy=\"" << y(money) << "\" r=\"3.5\" fill=\"" << colour
                << "\"/><text x=\"" << x(at) << "\" y=\"" << y(money) - 6
                << "\" text-anchor=\"middle\" font-size=\"9\" fill=\"" << colour << "\">" << id << "</text>\n";
        }
        const double ly = kHeight - 16;
        // This i is the run's index again; the one that walked the samples ended with the series
        // loop.
        const double lx = kLeft + 200.0 * static_cast<double>(i);
        svg << "<line x1=\"" << lx << "\" y1=\"" << ly - 4 << "\" x2=\"" << lx + 24 << "\" y2=\"" << ly - 4
            << "\" stroke=\"" << colour << "\" stroke-width=\"2\"/><text x=\"" << lx + 30 << "\" y=\"" << ly << "\">"
            << r.label << "</text>\n";
    }
    svg << "</svg>\n";
    std::string problem;
    if (!platform::writeFileAtomically(path, svg.str(), &problem)) {
        std::cerr << "station pacing: cannot write " << path << ": " << problem << "\n";
        return false;
    }
    return true;
}

}  // namespace station
