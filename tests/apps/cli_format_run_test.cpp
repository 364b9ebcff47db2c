// The station tool as a player's support and a developer use it: money and
// duration display, bad arguments, and the headless runner across two runs.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"
#include "platform/DataFolder.h"
#include "support/SaveFixtures.h"
#include "support/StationTool.h"

namespace {

ToolRun runTool(const std::string& args) { return runStationTool(args); }

TEST(StationTool, FormatsMoneyAndDurations) {
    struct Case {
        std::string args;
        int exitCode;
        std::string out;
    } cases[] = {
        {"format 1234567", 0, "1.23M\n"},
        {"format -1234", 0, "-1.23K\n"},
        {"format 1" + std::string(90, '0'), 0, "1ZZ\n"},
        {"format 12.5", 2, ""},
        {"format", 2, ""},
        {"format 1 2", 2, ""},
        {"duration 3725", 0,
         "1h 2m 5s\n01:02:05\n<color=#FFFFFF>1</color>h <color=#FFFFFF>2</color>m "
         "<color=#FFFFFF>5</color>s\n"},
        {"duration 0", 0, "\n00:00\n\n"},
        {"duration abc", 2, ""},
        // A leading plus reads the same for money and durations.
        {"format +1234", 0, "1.23K\n"},
        {"duration +5", 0, " 5s\n00:05\n <color=#FFFFFF>5</color>s\n"},
        {"format +", 2, ""},
        {"duration +", 2, ""},
        {"duration +-5", 2, ""},
        {"format +-5", 2, ""},
        {"duration 99999999999", 2, ""},
        {"duration 1e3", 2, ""},
        {"duration 5.0", 2, ""},
        {"duration -2147483649", 2, ""},
        {"no-such-command", 2, ""},
    };
    for (const auto& c : cases) {
        const auto r = runTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args;
        if (c.exitCode == 0) {
            EXPECT_EQ(r.out, c.out) << c.args;
        }
    }
}

TEST(StationTool, DurationsSpeakTheLocaleLanguage) {
    const auto r = runStationToolIn("ru_RU.UTF-8", "duration 3725");
    EXPECT_EQ(r.exitCode, 0);
    // Only the first line, the one with unit names, is compared.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "1ч 2мин 5с");
}

TEST(StationTool, SecondRunMeasuresTheAbsenceSinceTheFirstRunsQuit) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto data = std::filesystem::temp_directory_path() / ("station-cli-run-" + std::to_string(::getpid()));
    // Process ids are reused, and a leftover save would give the first run an absence other than
    // 0.
    std::filesystem::remove_all(data);
    const std::string args = "run --seconds 60 --data " + data.string();

    const auto first = runTool(args);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("absence since the last pause or quit: 0 s"), std::string::npos) << first.out;
    // 60 seconds in 1800 frames means 30 frames for each second of the run.
    EXPECT_NE(first.out.find("done: 1800 frames"), std::string::npos) << first.out;
    ASSERT_TRUE(std::filesystem::exists(data / "MyData" / "InGameDataManager" / "InGameData.settings.binary"));
    // The run reported its frame rate to the analytics, and a headless run writes no analytics file.
    EXPECT_FALSE(std::filesystem::exists(data / "analytics.jsonl"));

    // Slightly more than two seconds, so that an absence cut down to whole seconds still reads at
    // least 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    const auto second = runTool(args);
    ASSERT_EQ(second.exitCode, 0) << second.out;
    std::smatch m;
    const std::regex absence("absence since the last pause or quit: (\\d+) s");
    ASSERT_TRUE(std::regex_search(second.out, m, absence)) << second.out;
    const int seconds = std::stoi(m[1]);
    EXPECT_GE(seconds, 2);
    // Leaves time for a slow start, yet stays below the first run's 60 seconds, so counting that
    // run as absence would fail here.
    EXPECT_LE(seconds, 30);
    std::filesystem::remove_all(data);
}

// The data folder of a run: one instance at a time, resolved as the file
// system does, and a run that cannot use it stops at once and says why.
TEST(StationTool, RunHoldsItsDataFolderAloneOrStopsSayingWhy) {
    namespace fs = std::filesystem;
    savetest::TempFolder dir;
    const fs::path base = fs::canonical(dir.path());
    const fs::path data = base / "data";
    const fs::path saves = data / "MyData" / "InGameDataManager";
    fs::create_directories(saves);
    std::ofstream(base / "plain") << "not a folder";
    const fs::path othersTemporary = saves / "InGameData.settings.binary.tmp-1-0";

    struct Case {
        const char* name;
        std::string data;
        std::function<void()> before;
        const char* says;
    } cases[] = {
        {"another instance holds the folder", data.string(), [] {}, "is in use by another instance of the game"},
        {"the folder is a plain file", (base / "plain").string(), [] {}, "cannot create the data folder"},
        {"the save's place is a folder", (base / "other").string(),
         [&] {
             fs::create_directories(base / "other" / "MyData" / "InGameDataManager" / "InGameData.settings.binary");
         },
         "it is a folder"},
        {"the lock file is a link out of the folder", (base / "linked").string(),
         [&] {
             fs::create_directories(base / "linked");
             std::ofstream(base / "outside.txt") << "kept";
             fs::create_symlink(base / "outside.txt", base / "linked" / "station.lock");
         },
         "is a symbolic link; the game does not follow it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DataFolder held(data.string());  // the first instance
        std::ofstream(othersTemporary) << "the first instance's save in progress";
        c.before();
        const auto r = runStationTool("run --seconds 1 --data " + c.data, ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("saved on quit"), std::string::npos) << r.out;
        EXPECT_TRUE(fs::exists(othersTemporary)) << "the first instance's files are untouched";
    }
    EXPECT_TRUE(fs::is_directory(base / "other" / "MyData" / "InGameDataManager" / "InGameData.settings.binary"));
    std::ifstream outside(base / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "kept") << "the link's target is untouched";
    EXPECT_FALSE(fs::exists(base / "linked" / "prefs.sqlite")) << "nothing is written in a refused folder";

    // "link/.." is what the kernel makes of it, for the save and the stored settings alike.
    fs::create_directories(base / "real" / "inner");
    fs::create_directory_symlink(base / "real" / "inner", base / "link");
    const auto linked = runStationTool("run --seconds 1 --data " + (base / "link" / ".." / "data").string());
    ASSERT_EQ(linked.exitCode, 0) << linked.out;
    EXPECT_TRUE(fs::exists(base / "real" / "data" / "MyData" / "InGameDataManager" / "InGameData.settings.binary"));
    EXPECT_TRUE(fs::exists(base / "real" / "data" / "prefs.sqlite"));
    EXPECT_NE(linked.out.find("data folder: " + (base / "real" / "data").string()), std::string::npos) << linked.out;
}

// The stored settings keep the purchase flags: a damaged store is set aside
// and the lasting purchases put back from the history, said on the terminal;
// a store another program holds stops the run with exit 1 and no save.
TEST(StationTool, RunMeetsADamagedOrHeldStoreWithoutLosingAPurchase) {
    namespace fs = std::filesystem;
    savetest::TempFolder dir;
    const fs::path data = fs::canonical(dir.path()) / "data";
    fs::create_directories(data);
    const fs::path store = data / "prefs.sqlite";
    std::ofstream(store, std::ios::binary)
        << "not a store at all, but the player's flags were in it" << std::string(200, '.');
    std::ofstream(data / "purchases.json") << R"({"purchases": [{"index": 2}, {"index": 5}]})";
    const auto damaged = runStationTool("run --seconds 1 --data " + data.string(), ToolStderr::Merge);
    EXPECT_EQ(damaged.exitCode, 0) << damaged.out;
    EXPECT_NE(
        damaged.out.find("station: the stored settings were damaged; they are kept as " + store.string() + ".damaged-"),
        std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("put back from the purchase history: PURCHASE_MANAGER"), std::string::npos)
        << damaged.out;
    EXPECT_EQ(engine::KeyValueStore(store.string()).getInt("PURCHASE_MANAGER"), 1);

    const fs::path save = data / "MyData" / "InGameDataManager" / "InGameData.settings.binary";
    fs::remove_all(data / "MyData");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto held = runStationTool("run --seconds 1 --data " + data.string(), ToolStderr::Merge);
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(held.exitCode, 1) << held.out;
    EXPECT_NE(held.out.find("station: the stored settings " + store.string() + " are in use by another program"),
              std::string::npos)
        << held.out;
    EXPECT_FALSE(fs::exists(save)) << held.out;
    EXPECT_EQ(engine::KeyValueStore(store.string()).getInt("PURCHASE_MANAGER"), 1) << "the flag is still there";
}

// A save that fails is said plainly, without --verbose, and the run exits 1.
TEST(StationTool, AFailedSaveIsReportedAndTheRunExitsNonZero) {
    savetest::TempFolder dir;
    // Files may not grow at all: every save fails with "File too large".
    const auto r = runCommand("trap '' XFSZ; ulimit -f 0; " + std::string(STATION_CLI) + " run --seconds 12 --data " +
                                  (dir.path() / "data").string(),
                              ToolStderr::Merge);
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("station: the progress could not be saved: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("File too large"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NOT saved on quit to"), std::string::npos) << r.out;

    const auto ok = runStationTool("run --seconds 1 --data " + (dir.path() / "data").string(), ToolStderr::Merge);
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_EQ(ok.out.find("could not be saved"), std::string::npos) << ok.out;

    // A folder where the backup goes: the progress is saved, the backup is not, and the run says both.
    const auto saves = dir.path() / "data" / "MyData" / "InGameDataManager";
    std::filesystem::remove(saves / "InGameData.settings.binary.bak");
    std::filesystem::create_directories(saves / "InGameData.settings.binary.bak" / "inside");
    const auto noBackup = runStationTool("run --seconds 1 --data " + (dir.path() / "data").string(), ToolStderr::Merge);
    EXPECT_EQ(noBackup.exitCode, 1) << noBackup.out;
    EXPECT_NE(noBackup.out.find("station: the progress is saved without its backup: cannot keep the backup "),
              std::string::npos)
        << noBackup.out;
    EXPECT_NE(noBackup.out.find("saved on quit to " + (dir.path() / "data").string() + ", without a backup"),
              std::string::npos)
        << noBackup.out;
}

// Every number the tool takes is read whole and checked before the game
// starts: a text the C library would half read, or a value the run cannot
// use (a step the frame's float rounds to 0, a seed beyond 64 bits, an
// endless run), is refused naming the option.
TEST(StationTool, RunRefusesNumbersItCannotUse) {
    savetest::TempFolder dir;
    struct Case {
        std::string args;
        const char* says;
    } cases[] = {
        {"--seconds", "--seconds needs a number"},
        {"--seconds -5", "--seconds \"-5\" is below 0"},
        {"--seconds 12abc", "--seconds \"12abc\" is not a number"},
        {"--seconds ' 5'", "--seconds \" 5\" is not a number"},
        {"--seconds 1e400", "--seconds \"1e400\" is beyond the range of a number"},
        {"--seconds 1e9", "--seconds \"1e9\" is above 31536000"},
        {"--minutes inf", "--minutes \"inf\" is not a finite number"},
        {"--minutes nan", "--minutes \"nan\" is not a finite number"},
        {"--minutes 1e300", "--minutes \"1e300\" is above 525600"},
        {"--seconds 1 --step 0", "--step \"0\" is below 0.001"},
        {"--seconds 1 --step 1e-50", "--step \"1e-50\" is below 0.001"},
        {"--seconds 1 --step 2", "--step \"2\" is above 1"},
        {"--seconds 1 --step ''", "--step \"\" is not a number"},
        {"--seconds 1 --seed 1e30", "--seed \"1e30\" is not a whole number"},
        {"--seconds 1 --seed inf", "--seed \"inf\" is not a whole number"},
        {"--seconds 1 --seed 1.5", "--seed \"1.5\" is not a whole number"},
        {"--seconds 1 --seed -1", "--seed \"-1\" is below 0"},
        {"--seconds 1 --seed 18446744073709551616", "is above 18446744073709551615"},
        {"--seconds 1 --seed +-3", "--seed \"+-3\" is not a whole number"},
        {"--bogus", "unexpected argument \"--bogus\""},
    };
    for (const auto& c : cases) {
        const auto r = runStationTool("run " + c.args + " --data " + (dir.path() / "data").string(), ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find("headless run"), std::string::npos) << c.args << ": the game did not start";
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing was made before the numbers were checked";

    // The edges themselves are numbers the run takes.
    const auto edges = runStationTool("run --seconds +0.002 --step 0.001 --seed 18446744073709551615 --data " +
                                      (dir.path() / "data").string());
    EXPECT_EQ(edges.exitCode, 0) << edges.out;
    EXPECT_NE(edges.out.find("done: 2 frames"), std::string::npos) << edges.out;
    EXPECT_NE(edges.out.find("seed 18446744073709551615"), std::string::npos) << edges.out;
}

// A save named on the command line is read the one bounded way, whichever
// command reads it: a folder, a pipe or a device is refused before a byte is
// read (a FIFO never waits for a writer, /dev/zero is not read on and on).
TEST(StationTool, SaveFilesNamedOnTheCommandLineAreCheckedBeforeTheyAreRead) {
    namespace fs = std::filesystem;
    savetest::TempFolder dir;
    const fs::path fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = dir.path() / "huge.binary";
    { std::ofstream(huge) << ""; }
    fs::resize_file(huge, 17u << 20);  // past what a save can hold, sparse
    const std::string data = " --data " + (dir.path() / "data").string();
    struct Case {
        std::string file;
        const char* says;
    } files[] = {
        {dir.path().string(), "it is a folder"},
        {fifo.string(), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {huge.string(), "it holds 17825792 bytes, more than the"},
        {(dir.path() / "missing.binary").string(), "No such file"},
    };
    for (const std::string command : {"run --seconds 1 --save ", "econ --save ", "save dump "}) {
        for (const auto& c : files) {
            // "timeout": a reader that waits on the FIFO fails the case instead of the suite.
            const auto r =
                runCommand("timeout 20 " + std::string(STATION_CLI) + " " + command + c.file + data, ToolStderr::Merge);
            EXPECT_EQ(r.exitCode, 1) << command << c.file << "\n" << r.out;
            EXPECT_NE(r.out.find("cannot read " + c.file + ": " + std::string(c.says)), std::string::npos)
                << command << c.file << "\n"
                << r.out;
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "the run stopped before it took a data folder";
}

// A data folder the tool cannot use is said and refused: never the player's
// own folder in its place, never an abort.
TEST(StationTool, ADataFolderThatCannotBeUsedIsRefused) {
    savetest::TempFolder dir;
    const std::string longName = (dir.path() / std::string(300, 'a')).string();  // one part past the file system's
    std::string longPath = dir.path().string();
    while (longPath.size() <= 4096) longPath += "/bbbbbbbbbbbbbbbb";  // the whole past the kernel's
    struct Case {
        std::string args;
        int exitCode;
        const char* says;
    } cases[] = {
        {"run --seconds 1 --data ''", 2, "--data needs a folder"},
        {"econ --data ''", 2, "--data needs a folder"},
        {"run --seconds 1 --assets '' --data " + dir.path().string(), 2, "--assets needs a folder"},
        {"run --seconds 1 --data " + longName, 1, "File name too long"},
        {"run --seconds 1 --data " + longPath, 1, "File name too long"},
        {"econ --data " + longPath, 1, "File name too long"},
    };
    for (const auto& c : cases) {
        const auto r = runStationTool(c.args, ToolStderr::Merge);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.substr(0, 80) << "\n" << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args.substr(0, 80) << "\n" << r.out.substr(0, 400);
        EXPECT_EQ(r.out.find("terminate called"), std::string::npos) << r.out.substr(0, 400);
    }
}

}  // namespace

namespace {

// Starts the tool with its output going to a file; returns the child's pid.
pid_t spawnTool(const std::vector<std::string>& args, const std::filesystem::path& output) {
    // When fork fails this is -1, which is returned as it is for the caller to check.
    const pid_t pid = ::fork();
    if (pid == 0) {
        FILE* out = std::freopen(output.c_str(), "w", stdout);
        // _exit skips the exit handlers and stream flushing inherited from the test process, which
        // would otherwise run a second time in the child.
        if (!out) ::_exit(127);
        std::vector<char*> argv;
        std::string tool = STATION_CLI;
        argv.push_back(tool.data());
        // execv takes pointers to writable characters, so the constant arguments are copied. The
        // copies and the tool's name must stay alive and unmoved until the call, since argv only
        // points into them.
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

std::string readAll(const std::filesystem::path& path) {
    // A file that does not exist yet reads as an empty string, so a caller can poll for output
    // before the child has created it.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StationTool, InterruptQuitsTheWayTheGameQuits) {
    const auto data = std::filesystem::temp_directory_path() / ("station-cli-int-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    // Placed beside the data folder, not in it, so the tool's folder holds only what the tool
    // writes.
    const auto output = data.string() + ".out";
    const pid_t pid = spawnTool({"run", "--data", data.string()}, output);  // real time, no end
    ASSERT_GT(pid, 0);
    const auto save = data / "MyData" / "InGameDataManager" / "InGameData.settings.binary";
    // Wait until the run is going (its first status line), then interrupt it.
    for (int i = 0; i < 200 && readAll(output).find("t=") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // If a save existed before the signal, finding one at the end would not prove that quitting
    // wrote it. The wait above makes at most 200 pauses of 25 ms, about 5 seconds.
    ASSERT_FALSE(std::filesystem::exists(save)) << "nothing saved before the quit";
    ::kill(pid, SIGINT);
    int status = 0;
    // Blocks until the tool has ended, so the output and the save are complete when they are read
    // below.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // False if the signal itself ended the process; the tool has to catch it and leave by a normal
    // exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(readAll(output).find("interrupted:"), std::string::npos) << readAll(output);
    EXPECT_TRUE(std::filesystem::exists(save)) << "the quit saved the record";
    std::filesystem::remove_all(data);
    std::filesystem::remove(output);
}

TEST(StationTool, DamagedContentStopsTheStartNamingTheFile) {
    const auto assets = std::filesystem::temp_directory_path() / ("station-cli-bad-" + std::to_string(::getpid()));
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets);
    // Everything but config.json comes from the working test assets, so the damaged file is what
    // stops the start. Without the recursive option, copy takes the files directly inside strings
    // but not its subfolders.
    std::filesystem::copy(std::filesystem::path(STATION_TEST_ASSETS) / "strings", assets / "strings");
    std::filesystem::copy(std::filesystem::path(STATION_TEST_ASSETS) / "settings.json", assets / "settings.json");
    struct Case {
        const char* config;
        const char* mention;
    } cases[] = {
        {R"({"FacilityConfig": [ {"id": 0,, } ]})", "not valid JSON"},
        // A number beyond double range is the JSON library's own kind of error.
        {R"({"PropagandaConfig": [{"id": 1, "duration": 1e400}]})", "1e400"},
    };
    for (const Case& c : cases) {
        // The temporary stream replaces the previous case's text and closes at the end of the
        // statement, so the tool reads a complete file.
        std::ofstream(assets / "config.json") << c.config;
        // Playing and checking must both refuse the file, with the same exit code and the same
        // naming of it.
        for (const std::string command : {"run --seconds 1", "config check"}) {
            const auto r = runStationTool(
                command + " --assets " + assets.string() + " --data " + assets.string() + "/data", ToolStderr::Merge);
            EXPECT_EQ(r.exitCode, 1) << command << "\n" << r.out;
            // The full path followed by a colon has to appear, so a message that only says the
            // JSON is bad does not pass.
            EXPECT_NE(r.out.find((assets / "config.json").string() + ": "), std::string::npos) << command << "\n"
                                                                                               << r.out;
            EXPECT_NE(r.out.find(c.mention), std::string::npos) << command << "\n" << r.out;
            EXPECT_EQ(r.out.find("done:"), std::string::npos) << "the game did not start";
        }
    }
    // The data folder given to the tool lies inside this one, so it is removed as well.
    std::filesystem::remove_all(assets);
}

}  // namespace

namespace {

// A save of a first run whose quit time is moved by the given seconds (back: an absence; forward: the clock moved
// back).
std::filesystem::path saveLeftAt(const std::filesystem::path& data, long long shiftSeconds) {
    const auto dump =
        runTool("save dump " + (data / "MyData" / "InGameDataManager" / "InGameData.settings.binary").string());
    EXPECT_EQ(dump.exitCode, 0) << dump.out;
    auto record = nlohmann::ordered_json::parse(dump.out);
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    record["offLineSecond"] = now + shiftSeconds;
    const auto json = data / ("left" + std::to_string(shiftSeconds) + ".json");
    const auto save = data / ("left" + std::to_string(shiftSeconds) + ".binary");
    std::ofstream(json) << record.dump();
    const auto written = runTool("save from-json " + json.string() + " " + save.string());
    EXPECT_EQ(written.exitCode, 0) << written.out;
    return save;
}

}  // namespace

// A player back after three hours is offered the capped two hours of half the
// income, and the eager player takes it on the popup (three times, for the
// video the stand-in network shows) and claims its tasks on the screens; a save
// from the future (the clock moved back) offers nothing.
TEST(StationTool, RunReportsTheOfflineOfferAndTheTasksClaimed) {
    const auto data = std::filesystem::temp_directory_path() / ("station-cli-offline-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    ASSERT_EQ(runTool("run --seconds 1 --data " + (data / "first").string()).exitCode, 0);

    const struct {
        const char* name;  // also the run's data folder
        long long shift;
        bool offered;
    } cases[] = {{"three-hours-away", -3 * 3600, true}, {"clock-moved-back", 3600, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto save = saveLeftAt(data / "first", c.shift);
        const auto report = data / "report.json";
        const auto run = runTool("run --seconds 60 --autoplay greedy --save " + save.string() + " --report " +
                                 report.string() + " --data " + (data / c.name).string());
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::ifstream in(report);
        const auto j = nlohmann::json::parse(in);
        ASSERT_TRUE(j.contains("tasks"));
        EXPECT_GT(j["tasks"]["claimed"].get<int>(), 0) << "a new player's first tasks are claimed within a minute";
        EXPECT_GT(j["tasks"]["newTasksClaimed"].get<int>(), 0);
        EXPECT_EQ(j.contains("offline"), c.offered) << j.dump(1).substr(0, 400);
        if (c.offered) {
            EXPECT_EQ(j["offline"]["seconds"].get<int>(), 7200);
            const long long offered = std::stoll(j["offline"]["offered"].get<std::string>());
            EXPECT_GT(offered, 0);
            EXPECT_EQ(std::stoll(j["offline"]["paid"].get<std::string>()), 3 * offered);
        }
    }
    std::filesystem::remove_all(data);
}
