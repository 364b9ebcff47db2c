// station run: the headless runner. Drives the game frame by frame with a fixed
// step and a fixed seed; prints what the station did. Without --seconds it runs
// in real time until interrupted; an interrupt quits the way the game quits
// (the record is saved).
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "Command.h"
#include "content/ContentError.h"
#include "economy/Global.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DataFolder.h"
#include "progress/GameDataManager.h"
#include "progress/save/SaveLoadManager.h"
#include "screens/ScreenWidgetKinds.h"
#include "services/NetworkUtil.h"

namespace station {
namespace {

using namespace PassengerOrvellan;

std::atomic<bool> g_interrupted{false};
extern "C" void onInterrupt(int) { g_interrupted = true; }

bool parseNumber(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::string shortNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string statusLine(double gameSeconds, long frames) {
    auto& progress = GameDataManager::instance();
    char head[64];
    std::snprintf(head, sizeof head, "t=%7.1fs frames=%-7ld", gameSeconds, frames);
    return std::string(head) + " money=" + Global::serializeNumber(progress.GetMoney()) +
           " income/s=" + Global::serializeNumber(progress.GetTotalEarnTotalPerS()) +
           " diamonds=" + std::to_string(progress.GetDiamond());
}

int runRun(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "run")) return 2;
    bool error = false;
    std::string secondsText, stepText, seedText;
    const bool bounded = takeOption(args, "--seconds", secondsText, error);
    if (error) return usageError("run", "--seconds needs a number");
    takeOption(args, "--step", stepText, error);
    if (error) return usageError("run", "--step needs a number");
    takeOption(args, "--seed", seedText, error);
    if (error) return usageError("run", "--seed needs a number");
    const bool realtimeFlag = takeFlag(args, "--realtime");
    const bool verbose = takeFlag(args, "--verbose");
    if (!args.empty()) return usageError("run", "unexpected argument \"" + args.front() + "\"");

    double seconds = 0, step = 1.0 / 30.0, seedValue = 1;
    if (bounded && (!parseNumber(secondsText, seconds)))
        return usageError("run", "bad --seconds \"" + secondsText + "\"");
    if (!stepText.empty() && (!parseNumber(stepText, step) || step <= 0 || step > 1))
        return usageError("run", "bad --step \"" + stepText + "\" (seconds per frame, above 0 and at most 1)");
    if (!seedText.empty() && !parseNumber(seedText, seedValue))
        return usageError("run", "bad --seed \"" + seedText + "\"");
    const bool realtime = realtimeFlag || !bounded;

    engine::Log::setEcho(verbose);
    SessionOptions options;
    options.dataFolder = common.dataFolder;
    options.assetsRoot = common.assetsRoot;
    options.seed = static_cast<std::uint64_t>(seedValue);
    options.addWidgetKinds = AddScreenWidgetKinds;

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    try {
        GameSession session(options);
        const bool tty = ::isatty(STDOUT_FILENO) != 0;
        std::cout << "station: headless run, step " << step << " s, seed " << options.seed << ", "
                  << (bounded ? shortNumber(seconds) + " s of game time" : std::string("until interrupted"))
                  << (realtime ? ", real time" : ", fast-forward") << "\n"
                  << "data folder: " << engine::Device::persistentDataPath() << "\n";

        auto& progress = GameDataManager::instance();
        const auto moneyAtStart = progress.GetMoney();
        int failuresShown = 0;
        // A failed save is said plainly, --verbose or not, once per new failure.
        auto reportFailedSaves = [&] {
            const auto& saves = progress.Saves();
            if (saves.failures == failuresShown) return;
            failuresShown = saves.failures;
            std::cerr << "station: the progress could not be saved: " << saves.lastError << std::endl;
        };
        long frames = 0;
        double nextStatus = 0;
        bool absenceShown = false;
        const auto wallStart = std::chrono::steady_clock::now();
        while (!g_interrupted && (!bounded || engine::Time::time() < seconds)) {
            session.frame(static_cast<float>(step));
            ++frames;
            reportFailedSaves();
            if (!absenceShown && session.gameManager().isApplicationPause) {
                absenceShown = true;
                std::cout << "absence since the last pause or quit: " << progress.OfflineInterval << " s" << std::endl;
            }
            const double now = engine::Time::time();
            if (now >= nextStatus) {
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
        if (tty) std::cout << "\n";
        session.quit();
        reportFailedSaves();
        const bool savedOnQuit = !progress.Saves().lastFailed;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        std::cout << (g_interrupted ? "interrupted: " : "done: ") << frames << " frames, " << engine::Time::time()
                  << " s of game time in " << wall << " s\n"
                  << "money " << moneyAtStart.ToString() << " -> " << progress.GetMoney().ToString() << "\n"
                  << "game-data reports " << NetworkUtil::Instance().gameReportsPosted() << ", start reports "
                  << NetworkUtil::Instance().startReportsPosted() << "\n"
                  << (savedOnQuit ? "saved on quit to " : "NOT saved on quit to ")
                  << engine::Device::persistentDataPath() << "\n";
        return savedOnQuit ? 0 : 1;
    } catch (const ContentError& e) {
        std::cerr << "station: the game's content is damaged: " << e.what() << "\n";
        return 1;
    } catch (const platform::DataFolderError& e) {
        std::cerr << "station: " << e.what() << "\n";
        return 1;
    } catch (const Core::Utilities::SaveAccessError& e) {
        std::cerr << "station: " << e.what() << "\n";
        return 1;
    }
}

const Command kRun{"run",
                   "[--seconds N] [--step S] [--seed N] [--realtime] "
                   "[--verbose] [--data DIR] [--assets DIR]",
                   "runs the station headless (fast-forward with --seconds, "
                   "else real time until interrupted)",
                   &runRun};

}  // namespace
}  // namespace station
