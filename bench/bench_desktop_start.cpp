// The desktop game's start as a player starts it: the program run from
// nothing (the dynamic loader, the session, the loading screen's first
// picture) on SDL's offscreen driver, as `station-desktop --screenshot F
// --frames 1 --data DIR` runs it. Each iteration is one run of the program.
//
// Reported, the medians of the runs:
//   first_picture_ms  from the program's start to the line the game writes
//                     once its first picture is drawn: what the player waits
//   after_main_ms     the same as the game counts it, from its own start
//   session_ms, sound_and_scene_ms, window_ms, fonts_ms, first_frame_ms
//                     that line's phases
//   peak_rss_mb       the run's peak memory
// The iteration's time is the whole run: with the screenshot written and the
// quit's save, which a player's start does not wait for.
//
// Variants: a new player (the data folder emptied before each run: the record
// created, the font atlas built and kept) and the data folder kept (the atlas
// read back), in English and in Chinese (the CJK atlas).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    double firstPictureMs = -1;            // -1: the line never came
    std::map<std::string, double> phases;  // "after main" and the line's phases, in ms
    double peakRssMb = 0;
    bool ok = false;
};

// The phases of "desktop: the first picture drawn N ms after the start (session A, sound and scene B, ...)".
void readPhases(const std::string& line, Run& run) {
    const auto drawn = line.find("drawn ");
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (drawn == std::string::npos || open == std::string::npos || close == std::string::npos) return;
    run.phases["after_main_ms"] = std::stod(line.substr(drawn + 6));
    std::string list = line.substr(open + 1, close - open - 1);
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(", ", at);
        if (end == std::string::npos) end = list.size();
        std::string part = list.substr(at, end - at);
        if (part.ends_with(" ms")) part.resize(part.size() - 3);
        const auto space = part.rfind(' ');
        if (space != std::string::npos) {
            std::string name = part.substr(0, space);
            std::replace(name.begin(), name.end(), ' ', '_');
            run.phases[name + "_ms"] = std::stod(part.substr(space + 1));
        }
        at = end + 2;
    }
}

Run runOnce(const fs::path& data, const std::string& language) {
    Run run;
    int err[2];
    if (::pipe(err) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    const std::string shot = data.string() + ".png";
    std::vector<std::string> args = {STATION_DESKTOP_BINARY, "--screenshot", shot, "--frames", "1", "--data",
                                     data.string()};
    if (!language.empty()) args.insert(args.end(), {"--lang", language});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = {"SDL_VIDEODRIVER=offscreen"};
    for (char** e = environ; *e; ++e)
        if (!std::string_view(*e).starts_with("SDL_VIDEODRIVER=") && !std::string_view(*e).starts_with("DISPLAY=") &&
            !std::string_view(*e).starts_with("WAYLAND_DISPLAY="))
            envText.emplace_back(*e);
    std::vector<char*> env;
    for (auto& e : envText) env.push_back(e.data());
    env.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(err[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(err[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            const std::string line = pending.substr(0, nl);
            if (run.firstPictureMs < 0 && line.find("the first picture drawn") != std::string::npos) {
                run.firstPictureMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                readPhases(line, run);
            }
        }
    }
    ::close(err[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstPictureMs >= 0;
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_DesktopStart(benchmark::State& state, bool newPlayer, const std::string& language) {
    const fs::path data =
        fs::temp_directory_path() / ("station-bench-desktop-start-" + std::to_string(::getpid()) + language);
    fs::remove_all(data);
    fs::create_directories(data);
    if (!newPlayer) runOnce(data, language);  // the folder a player's later starts find
    std::vector<double> first, rss;
    std::map<std::string, std::vector<double>> phases;
    for (auto _ : state) {
        if (newPlayer) {
            state.PauseTiming();
            fs::remove_all(data);
            fs::create_directories(data);
            state.ResumeTiming();
        }
        const Run run = runOnce(data, language);
        if (!run.ok) {
            state.SkipWithError("the desktop game did not draw its first picture and quit cleanly");
            break;
        }
        first.push_back(run.firstPictureMs);
        rss.push_back(run.peakRssMb);
        for (const auto& [name, ms] : run.phases) phases[name].push_back(ms);
    }
    state.counters["first_picture_ms"] = median(first);
    state.counters["peak_rss_mb"] = median(rss);
    for (const auto& [name, values] : phases) state.counters[name] = median(values);
    fs::remove_all(data);
    fs::remove(data.string() + ".png");
}

BENCHMARK_CAPTURE(BM_DesktopStart, new_player, true, std::string())->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_DesktopStart, folder_kept, false, std::string())->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_DesktopStart, new_player_cn, true, std::string("cn"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
BENCHMARK_CAPTURE(BM_DesktopStart, folder_kept_cn, false, std::string("cn"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace
