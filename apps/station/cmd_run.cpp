// station run: the headless runner. Loads the authored station and drives the
// game frame by frame with a fixed step and a fixed seed; prints one status
// line a game minute and what the station did. Without --seconds or --minutes
// it runs in real time until interrupted; an interrupt quits the way the game
// quits (the record is saved).
//
//   --save FILE     start from that save, merged over a new player as the game merges it
//   --unlock-all    start with every facility open, all tracks and six machines a
//                   hall at about the middle of their range
//   --autoplay greedy   an eager player buys the cheapest thing it can afford
//                   and claims every finished task, new task and offline offer on the
//                   screens, as a player does
//   --autoplay payback  a player who optimises: buys what repays itself soonest,
//                   saving for it when it pays better, and claims the same
//   --autoplay visits   a player who drops by: plays 5 minutes as the eager player
//                   does, leaves the game in the background for 2 hours, takes
//                   the offline award from the popup on the way back, and so on;
//                   its clock starts on a fixed date, and the run's length counts
//                   play and absences
// A fast-forwarded run's wall clock follows the game time from the run's start.
//   --report FILE   the run as JSON, for tools (keys in docs/economy.md)
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "NumberText.h"
#include "SaveFile.h"
#include "content/ContentError.h"
#include "content/GameConfigManager.h"
#include "content/UiNames.h"
#include "economy/Global.h"
#include "effects/EffectsTable.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DataFolder.h"
#include "platform/DesktopNative.h"
#include "progress/GameDataDomain.h"
#include "progress/GameDataManager.h"
#include "progress/save/SaveLoadManager.h"
#include "screens/GuideTapper.h"
#include "screens/LoadView.h"
#include "screens/Popup_Offlinenew.h"
#include "screens/Popup_Vip.h"
#include "screens/ScreenClaims.h"
#include "screens/ScreenWidgetKinds.h"
#include "services/AdManager.h"
#include "services/NetworkUtil.h"
#include "station/GreedyAutoplayer.h"
#include "station/StationBonusTaps.h"
#include "station/StationRunStats.h"
#include "station/StationScene.h"
#include "station/VipCarPath.h"
#include "station/VipTuHao.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"

namespace station {
namespace {

using namespace PassengerOrvellan;

// The only thing shared between the signal handler and the run. The loop in runRun looks at it
// between frames, so a frame that has begun is finished before the run quits.
std::atomic<bool> g_interrupted{false};
// A signal handler may do very little in C++, so this one only sets the flag; saving and printing
// happen later in the normal flow of runRun.
extern "C" void onInterrupt(int) { g_interrupted = true; }

// What the run's numbers may be: a step the frame's float still holds and
// the game time still moves on by, at most a year of game time, any seed.
constexpr double kLeastStep = 0.001, kLongestStep = 1;
constexpr double kLongestRunSeconds = 365.0 * 24 * 3600;

// The dropping-by player: a visit's play and the absence after it, and the
// wall clock's reading when its run begins (Monday 4 January 2027, 09:00 UTC).
constexpr double kVisitPlaySeconds = 5 * 60, kVisitAwaySeconds = 2 * 3600;
constexpr std::int64_t kVisitsClockStart = 1799053200;

// One absence of the dropping-by player: when it left (player seconds, play
// and absences counted), the offline offer the popup made on its return, and
// what the player took from it.
struct Visit {
    double leftAt = 0;
    std::int64_t awaySeconds = 0;  // as the game counted it
    BigInteger offered;            // the popup's offer, before any tripling
    BigInteger claimed;            // the offline earnings claimed until the next absence
};

// A stream prints at most six significant digits and no trailing zeros, so 600.0 becomes "600",
// where std::to_string would give "600.000000".
std::string shortNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The line for real-time runs. Time and frame count have a minimum width, so the fields after them
// keep their place as the run goes on: 12.5 seconds is printed as "t=   12.5s".
std::string statusLine(double gameSeconds, long frames) {
    auto& progress = GameDataManager::instance();
    char head[64];
    std::snprintf(head, sizeof head, "t=%7.1fs frames=%-7ld", gameSeconds, frames);
    return std::string(head) + " money=" + Global::serializeNumber(progress.GetMoney()) +
           " income/s=" + Global::serializeNumber(progress.GetTotalEarnTotalPerS()) +
           " diamonds=" + std::to_string(progress.GetDiamond());
}

using json = nlohmann::ordered_json;

// The VIP visitors of the run: visits of each, the claims the reward popup
// made for them (its own record of what it granted) and the money the
// visitors credited (theirs): the two sums agree when every claim paid once.
json visitorsReport(engine::Engine& engine) {
    int vip = 0, rich = 0;
    BigInteger credited;
    for (engine::SceneObject* root : engine.scene().roots()) {
        for (const auto* car : root->getComponentsInChildren<VipCarPath>(true)) {
            vip += car->Visits();
            credited = credited + car->Credited();
        }
        for (const auto* visitor : root->getComponentsInChildren<VipTuHao>(true)) {
            rich += visitor->Visits();
            credited = credited + visitor->Credited();
        }
    }
    json claims = json::array();
    const ui::View* view = ui::UserInterface::get().views().find(UiNames::View::Popup, UiNames::Popup::Vip);
    if (const auto* popup = view ? view->sceneObject().getComponent<Popup_Vip>() : nullptr)
        for (const auto& c : popup->Claims())
            if (c.type == VipType::Car || c.type == VipType::TuHao)
                claims.push_back({{"second", c.second}, {"money", c.num.ToString()}, {"diamonds", c.diamonds}});
    return {{"vip", vip}, {"rich", rich}, {"claims", claims}, {"credited", credited.ToString()}};
}

json reportOf(const StationRunStats& stats, const GreedyAutoplayer* player, const BigInteger& moneyStart,
              const BigInteger& moneyEnd, const std::map<int, double>& unlockedAt, double gameSeconds,
              double wallSeconds, double doubleEarnSeconds) {
    json j;
    if (player) j["autoplay"] = player->choice() == GreedyAutoplayer::Choice::Payback ? "payback" : "greedy";
    j["moneyStart"] = moneyStart.ToString();
    j["moneyEnd"] = moneyEnd.ToString();
    j["credited"] = stats.Credited().ToString();
    j["firstCreditSeconds"] = stats.firstCreditSeconds;
    if (player) {
        j["spent"] = player->Spent().ToString();
        j["awarded"] = player->Awarded().ToString();
    }
    // The rewarded videos: offered to the player, shown, watched to their end, and the game seconds of doubled income.
    const AdManager* ads = AdManager::instance();
    j["ads"] = {{"offered", player ? player->Ads().offered : 0},
                {"shown", ads ? ads->outcomes().shown : 0},
                {"rewarded", ads ? ads->outcomes().rewarded : 0},
                {"doubleEarnSeconds", std::round(doubleEarnSeconds * 100) / 100}};
    // The tap bonuses: taps paid, and all they credited (the interstitials' second payment included).
    const auto couriers = StationBonusTaps::Couriers(), vending = StationBonusTaps::Vending();
    j["courier"] = {{"taps", couriers.taps}, {"credited", couriers.credited.ToString()}};
    j["vending"] = {{"taps", vending.taps}, {"credited", vending.credited.ToString()}};
    const auto tallies = stats.Facilities();
    auto& progress = GameDataManager::instance();
    j["facilities"] = json::array();
    for (const auto& data : GameConfigManager::instance().Config().FacilityConfig) {
        const auto* f = progress.GetFacilityById(data.id);
        const auto t = tallies.find(data.id);
        json row{{"id", data.id},
                 {"unlocked", f && !f->isLock},
                 {"served", t == tallies.end() ? 0 : t->second.served},
                 {"earned", t == tallies.end() ? "0" : t->second.earned.ToString()}};
        const auto at = unlockedAt.find(data.id);
        row["unlockedAt"] = at == unlockedAt.end() ? json(nullptr) : json(at->second);
        j["facilities"].push_back(row);
    }
    j["buildings"] = json::array();
    for (const auto& [id, t] : stats.Buildings())
        j["buildings"].push_back({{"id", id}, {"served", t.served}, {"earned", t.earned.ToString()}});
    if (player) {
        j["purchases"] = json::array();
        for (const auto& p : player->Purchases())
            j["purchases"].push_back({{"second", p.second}, {"what", p.what}, {"cost", p.cost.ToString()}});
        j["awards"] = json::array();
        for (const auto& a : player->Awards())
            j["awards"].push_back(
                {{"second", a.second}, {"what", a.what}, {"money", a.money.ToString()}, {"diamonds", a.diamonds}});
        j["longestWaitSeconds"] = player->LongestWait(gameSeconds);
        if (player->SoldOutAt() >= 0) j["soldOutSeconds"] = player->SoldOutAt();
    }
    j["maxPassengers"] = stats.maxPassengers;
    j["maxStandstillSeconds"] = stats.maxStandstillSeconds;
    j["maxStandstillNode"] = stats.maxStandstillNode;
    j["gameSeconds"] = gameSeconds;
    j["wallSeconds"] = wallSeconds;
    j["timeline"] = json::array();
    for (const auto& m : stats.timeline) {
        json served = json::object();
        for (const auto& [id, n] : m.servedByFacility) served[std::to_string(id)] = n;
        if (!m.present) {
            j["timeline"].push_back({{"minute", m.minute},
                                     {"money", m.money.ToString()},
                                     {"incomePerSecond", m.incomePerSecond.ToString()},
                                     {"credited", m.credited.ToString()},
                                     {"away", true}});
            continue;
        }
        j["timeline"].push_back({{"minute", m.minute},
                                 {"money", m.money.ToString()},
                                 {"incomePerSecond", m.incomePerSecond.ToString()},
                                 {"shownPerSecond", BigInteger::fromDouble(m.shownPerSecond).ToString()},
                                 {"credited", m.credited.ToString()},
                                 {"passengers", m.passengers},
                                 {"cars", m.cars},
                                 {"carsArrived", m.carsArrived},
                                 {"carPerMinute", m.carPerMinute},
                                 {"served", served}});
    }
    return j;
}

int runRun(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "run")) return 2;
    bool error = false;
    std::string secondsText, minutesText, stepText, seedText, savePath, autoplay, reportPath;
    const bool bySeconds = takeOption(args, "--seconds", secondsText, error);
    if (error) return usageError("run", "--seconds needs a number");
    const bool byMinutes = takeOption(args, "--minutes", minutesText, error);
    if (error) return usageError("run", "--minutes needs a number");
    if (bySeconds && byMinutes) return usageError("run", "give --seconds or --minutes, not both");
    const bool bounded = bySeconds || byMinutes;
    const bool fromSave = takeOption(args, "--save", savePath, error);
    if (error) return usageError("run", "--save needs a FILE");
    const bool autoplaying = takeOption(args, "--autoplay", autoplay, error);
    if (error || (autoplaying && autoplay != "greedy" && autoplay != "payback" && autoplay != "visits"))
        return usageError("run", "--autoplay takes the player \"greedy\", \"payback\" or \"visits\"");
    const bool visiting = autoplaying && autoplay == "visits";
    const bool reporting = takeOption(args, "--report", reportPath, error);
    if (error) return usageError("run", "--report needs a FILE");
    const bool unlockAll = takeFlag(args, "--unlock-all");
    const bool pastTutorial = takeFlag(args, "--past-tutorial");
    const bool stepGiven = takeOption(args, "--step", stepText, error);
    if (error) return usageError("run", "--step needs a number");
    const bool seedGiven = takeOption(args, "--seed", seedText, error);
    if (error) return usageError("run", "--seed needs a number");
    const bool realtimeFlag = takeFlag(args, "--realtime");
    const bool verbose = takeFlag(args, "--verbose");
    if (!args.empty()) return usageError("run", "unexpected argument \"" + args.front() + "\"");

    // Every number is checked before anything is read or started.
    double seconds = 0, step = 1.0 / 30.0;
    std::uint64_t seed = 1;
    std::string why;
    if (bySeconds) {
        const auto v = parseReal(secondsText, 0, kLongestRunSeconds, why);
        if (!v) return usageError("run", "--seconds \"" + secondsText + "\" " + why + " (seconds of game time)");
        seconds = *v;
    }
    if (byMinutes) {
        const auto v = parseReal(minutesText, 0, kLongestRunSeconds / 60, why);
        if (!v) return usageError("run", "--minutes \"" + minutesText + "\" " + why + " (minutes of game time)");
        seconds = *v * 60.0;
    }
    if (stepGiven) {
        const auto v = parseReal(stepText, kLeastStep, kLongestStep, why);
        if (!v) return usageError("run", "--step \"" + stepText + "\" " + why + " (seconds per frame)");
        step = *v;
    }
    if (seedGiven) {
        const auto v = parseWhole<std::uint64_t>(seedText, 0, UINT64_MAX, why);
        if (!v) return usageError("run", "--seed \"" + seedText + "\" " + why + " (a whole number from 0)");
        seed = *v;
    }
    std::optional<Core::Utilities::SavedGameData> save;
    if (fromSave) {
        std::string problem;
        save = readSaveFile(savePath, problem);
        if (!save) {
            std::cerr << "station run: " << problem << "\n";
            return 1;
        }
    }
    const bool realtime = realtimeFlag || !bounded;

    engine::Log::setEcho(verbose);
    SessionOptions options;
    options.dataFolder = common.dataFolder;
    options.assetsRoot = common.assetsRoot;
    options.seed = seed;
    options.addWidgetKinds = AddScreenWidgetKinds;
    // A headless run answers the native calls as the desktop does and writes no file of its own.
    options.native = std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Memory);
    // A fast-forwarded run's wall clock follows the game time from the start,
    // so what the game times by it (the ad network asked at most once a second,
    // the interstitials' cooldown, the month cards' days) goes by the game's
    // seconds, however fast the machine runs the frames; the dropping-by
    // player's run starts on a fixed date. A real-time run reads the system's.
    std::shared_ptr<engine::ManualWallClock> clock;
    const engine::WallClock::TimePoint clockStart =
        visiting ? engine::WallClock::TimePoint(std::chrono::seconds(kVisitsClockStart))
                 : engine::WallClock::system()->read();
    if (visiting || (bounded && !realtimeFlag)) {
        clock = std::make_shared<engine::ManualWallClock>();
        clock->set(clockStart);
        options.wallClock = clock;
    }

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    try {
        GameSession session(options);
        const bool tty = ::isatty(STDOUT_FILENO) != 0;
        std::cout << "station: headless run, step " << step << " s, seed " << options.seed << ", "
                  << (bounded ? shortNumber(seconds) + " s of game time" : std::string("until interrupted"))
                  << (realtime ? ", real time" : ", fast-forward") << "\n"
                  << "data folder: " << engine::Device::persistentDataPath() << "\n";
        if (!session.storeNotice().empty()) std::cerr << "station: " << session.storeNotice() << "\n";

        auto& progress = GameDataManager::instance();
        if (save) {
            const auto& config = GameConfigManager::instance().Config();
            progress.Domain() = Core::Utilities::GameDataDomain::NewPlayer(config);
            progress.Domain().copyData(*save, config);
            std::cout << "starting from the save " << savePath << "\n";
        }
        // The tutorial waits for a player's taps: the autoplayer gives them;
        // without one the run starts where the tutorial leaves a player.
        if (!autoplaying && progress.Domain().guideStepId >= 0) {
            progress.Domain().guideStepId = -1;
            std::cout << "the tutorial is skipped (no player taps it)\n";
        }
        if (pastTutorial && progress.Domain().guideStepId != -2) {
            progress.Domain().guideStepId = -2;
            std::cout << "the tutorial counts as done (--past-tutorial)\n";
        }
        if (unlockAll) unlockWholeStation();
        // The run measures the station from its first frame: it opens without
        // the loading screens' hundred frames (the desktop game shows them).
        LoadView::OpenStationAtOnce(session.engine());
        // Nothing draws here: the interface is laid out only when something
        // reads it, and what only places the picture skips itself.
        ui::UserInterface::get().setLayoutOnDemand(true);
        session.engine().setDrawsNothing(true);
        StationRunStats stats;
        stats.Attach();
        std::optional<GreedyAutoplayer> player;
        if (autoplaying) {
            player.emplace();
            if (autoplay == "payback") player->setChoice(GreedyAutoplayer::Choice::Payback);
            player->setClaimer(ClaimOnScreens);  // the player claims on the screens, as one does
            player->setAdWatcher(WatchAdsOnScreens);
            player->setGuidePlayer(TapGuideOnScreens);
        }
        // When the forced steps and the whole tutorial ended, in game seconds (-1: not in this run).
        const bool tutorialAtStart = progress.Domain().guideStepId != -2;
        double forcedDoneAt = Global::isGuideRuning(true) ? -1 : 0, tutorialDoneAt = tutorialAtStart ? -1 : 0;
        std::map<int, double> unlockedAt;
        for (const auto& f : progress.Domain().facilities)
            if (!f.isLock) unlockedAt[f.id] = 0;
        std::size_t purchasesShown = 0, awardsShown = 0;
        const auto moneyAtStart = progress.GetMoney();
        int failuresShown = 0, backupFailuresShown = 0;
        // A failed save, or a save whose backup could not be kept, is said
        // plainly, --verbose or not, once per new failure.
        auto reportFailedSaves = [&] {
            const auto& saves = progress.Saves();
            if (saves.failures != failuresShown)
                std::cerr << "station: the progress could not be saved: " << saves.lastError << std::endl;
            if (saves.backupFailures != backupFailuresShown)
                std::cerr << "station: the progress is saved without its backup: " << saves.lastBackupError
                          << std::endl;
            failuresShown = saves.failures;
            backupFailuresShown = saves.backupFailures;
        };
        long frames = 0;
        std::size_t minutesShown = 0;
        double nextStatus = 0;
        bool absenceShown = false;
        bool offlineShown = false;     // the offline earnings popup came in at the start
        double doubleEarnSeconds = 0;  // game seconds with double earnings on
        double absentSeconds = 0;      // the dropping-by player's time away
        double visitFrom = 0;          // when its current visit began (player seconds)
        std::vector<Visit> visits;
        // What the player took from the offline popup since its last return.
        auto closeVisit = [&] {
            if (visits.empty()) return;
            // The popup works its offer out as it comes in, a frame after the return.
            const OfflineEarnings popup = OfflineEarningsOnScreen();
            visits.back().offered = popup.offered;
            visits.back().claimed = popup.paid;
        };
        const auto wallStart = std::chrono::steady_clock::now();
        while (!g_interrupted && (!bounded || engine::Time::time() + absentSeconds < seconds)) {
            if (clock)
                clock->set(clockStart + std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
                                            std::chrono::duration<double>(engine::Time::time() + absentSeconds)));
            session.frame(static_cast<float>(step));
            ++frames;
            reportFailedSaves();
            // The last visit lasts to the end of the run rather than leave past it.
            if (visiting && engine::Time::time() + absentSeconds - visitFrom >= kVisitPlaySeconds &&
                (!bounded || engine::Time::time() + absentSeconds + kVisitAwaySeconds < seconds)) {
                // The player leaves: the game goes to the background (and saves),
                // the clock moves on by the absence, and the game comes back.
                closeVisit();
                Visit visit;
                visit.leftAt = engine::Time::time() + absentSeconds;
                session.pause(true);
                absentSeconds += kVisitAwaySeconds;
                clock->advance(std::chrono::milliseconds(static_cast<long long>(kVisitAwaySeconds * 1000)));
                session.pause(false);
                visit.awaySeconds = progress.OfflineInterval;
                visits.push_back(visit);
                visitFrom = engine::Time::time() + absentSeconds;
                if (!realtime)
                    std::cout << "  away from " << shortNumber(visit.leftAt) << " s for " << visit.awaySeconds
                              << " s\n";
            }
            if (!absenceShown && session.gameManager().isApplicationPause) {
                absenceShown = true;
                std::cout << "absence since the last pause or quit: " << progress.OfflineInterval << " s" << std::endl;
                offlineShown = ui::PopupQueue::canvas(UiNames::Popup::Canvas).isVisible(UiNames::Popup::Offlinenew);
            }
            // The player's time: play and absences.
            const double now = engine::Time::time() + absentSeconds;
            stats.Observe(now, static_cast<float>(step));
            if (const int guide = progress.Domain().guideStepId; tutorialAtStart && tutorialDoneAt < 0) {
                if (forcedDoneAt < 0 && (guide == -1 || guide > 100 || guide == -2)) {
                    forcedDoneAt = now;
                    if (!realtime) std::cout << "  the forced tutorial ended at " << shortNumber(now) << " s\n";
                }
                if (guide == -2) {
                    tutorialDoneAt = now;
                    // The tutorial's last tap bought the burger shop on its screen, not through the player's list.
                    for (const auto& f : progress.Domain().facilities)
                        if (!f.isLock && !unlockedAt.count(f.id)) unlockedAt[f.id] = now;
                    if (!realtime) std::cout << "  the tutorial finished at " << shortNumber(now) << " s\n";
                }
            }
            if (const AdManager* ads = AdManager::instance(); ads && ads->doubleSwitch) doubleEarnSeconds += step;
            if (player) {
                player->Play(now);
                for (; awardsShown < player->Awards().size(); ++awardsShown) {
                    const auto& a = player->Awards()[awardsShown];
                    if (!realtime)
                        std::cout << "  claimed at " << shortNumber(a.second) << " s: " << a.what << " for "
                                  << (a.diamonds > 0 ? std::to_string(a.diamonds) + " diamonds"
                                                     : Global::serializeNumber(a.money))
                                  << "\n";
                }
                for (; purchasesShown < player->Purchases().size(); ++purchasesShown) {
                    const auto& p = player->Purchases()[purchasesShown];
                    if (p.what.rfind("unlock facility ", 0) == 0) unlockedAt[std::stoi(p.what.substr(16))] = p.second;
                    if (!realtime)
                        std::cout << "  bought at " << shortNumber(p.second) << " s: " << p.what << " for "
                                  << Global::serializeNumber(p.cost) << "\n";
                }
            }
            if (!realtime && !stats.timeline.empty() && stats.timeline.size() != minutesShown) {
                minutesShown = stats.timeline.size();
                std::cout << StationRunStats::StatusLine(stats.timeline.back()) << std::endl;
            }
            if (realtime && now >= nextStatus) {
                nextStatus = now + (tty ? 1.0 : 10.0);
                if (tty)
                    std::cout << "\r" << statusLine(now, frames) << "   " << std::flush;
                else
                    std::cout << statusLine(now, frames) << std::endl;  // a log follows the run live
            }
            if (realtime) {
                auto due = wallStart + std::chrono::duration<double>(frames * step);
                std::this_thread::sleep_until(due);
            }
        }
        if (tty && realtime) std::cout << "\n";
        const auto moneyAtEnd = progress.GetMoney();
        const double gameSeconds = engine::Time::time() + absentSeconds;
        closeVisit();
        const json visitors = visitorsReport(session.engine());
        // The record keeps the time the game was left: the real one, so the
        // next start (a run or the game) counts the real absence.
        if (clock && !visiting) clock->set(engine::WallClock::system()->read());
        session.quit();
        reportFailedSaves();
        const bool savedOnQuit = !progress.Saves().lastFailed;
        const bool backupKept = !progress.Saves().lastBackupFailed;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::cout << (g_interrupted ? "interrupted: " : "done: ") << frames << " frames, " << engine::Time::time()
                  << " s of game time in " << wall << " s\n"
                  << "money " << moneyAtStart.ToString() << " -> " << progress.GetMoney().ToString() << "\n"
                  << (NetworkUtil::Instance().reportsConfigured()
                          ? "reports to the statistics server: handed to its client\n"
                          : "reports to the statistics server: none sent (no server is configured)\n")
                  << "credited by the counters " << stats.Credited().ToString() << ", most passengers "
                  << stats.maxPassengers << ", longest standstill " << shortNumber(stats.maxStandstillSeconds) << " s"
                  << (stats.maxStandstillNode.empty() ? "" : " at " + stats.maxStandstillNode) << "\n"
                  << (savedOnQuit ? "saved on quit to " : "NOT saved on quit to ")
                  << engine::Device::persistentDataPath() << (savedOnQuit && !backupKept ? ", without a backup" : "")
                  << "\n";
        if (reporting) {
            std::ofstream out(reportPath, std::ios::binary);
            auto report = reportOf(stats, player ? &*player : nullptr, moneyAtStart, moneyAtEnd, unlockedAt,
                                   gameSeconds, wall, doubleEarnSeconds);
            if (offlineShown) {
                const OfflineEarnings popup = OfflineEarningsOnScreen();
                report["offline"] = {{"seconds", progress.OfflineInterval},
                                     {"offered", popup.offered.ToString()},
                                     {"paid", popup.paid.ToString()}};
            }
            report["tasks"] = {{"claimed", player ? player->TasksClaimed() : 0},
                               {"newTasksClaimed", player ? player->NewTasksClaimed() : 0}};
            if (visiting) {
                report["autoplay"] = "visits";
                report["playSeconds"] = gameSeconds - absentSeconds;
                report["absentSeconds"] = absentSeconds;
                report["visits"] = json::array();
                for (const auto& v : visits)
                    report["visits"].push_back({{"leftAt", v.leftAt},
                                                {"awaySeconds", v.awaySeconds},
                                                {"offered", v.offered.ToString()},
                                                {"claimed", v.claimed.ToString()}});
            }
            report["visitors"] = visitors;
            report["tutorial"] = {{"finished", progress.Domain().guideStepId == -2},
                                  {"seconds", tutorialDoneAt >= 0 ? tutorialDoneAt : gameSeconds},
                                  {"forcedSeconds", forcedDoneAt >= 0 ? forcedDoneAt : gameSeconds}};
            report["seed"] = options.seed;
            report["step"] = step;
            out << report.dump(1) << "\n";
            if (!out) {
                std::cerr << "station run: cannot write the report " << reportPath << "\n";
                return 1;
            }
        }
        return savedOnQuit && backupKept ? 0 : 1;
    } catch (const ContentError& e) {
        std::cerr << "station: the game's content is damaged: " << e.what() << "\n";
        return 1;
    } catch (const platform::DataFolderError& e) {
        std::cerr << "station: " << e.what() << "\n";
        return 1;
    } catch (const Core::Utilities::SaveAccessError& e) {
        std::cerr << "station: " << e.what() << "\n";
        return 1;
    } catch (const engine::SceneError& e) {
        std::cerr << "station: the station's scene is damaged: " << e.what() << "\n";
        return 1;
    } catch (const EffectsError& e) {
        std::cerr << "station: the effects table is damaged: " << e.what() << "\n";
        return 1;
    }
}

const Command kRun{
    "run",
    "[--minutes N | --seconds N] [--step S] [--seed N] [--save FILE] [--unlock-all] "
    "[--autoplay greedy|payback|visits] [--past-tutorial] [--report FILE] [--realtime] [--verbose] [--data DIR] "
    "[--assets DIR]",
    "runs the station headless (fast-forward with --minutes or --seconds, "
    "else real time until interrupted), a status line a game minute",
    &runRun};

}  // namespace
}  // namespace station
