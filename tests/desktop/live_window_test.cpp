// Playing the desktop game in a real X window, with the real X input of a
// player's mouse (xdotool on a virtual screen, Xvfb): tap the bus hall in
// the station, raise its three tracks (one also held down), look at its
// stages, buy the next facility, build and raise machines in the ticket hall
// and raise the park; then close the game, which saves, and read the save
// with the station tool.
//
// Every position clicked comes from the game itself: with --where it writes
// where each button and each facility and hall of the station can be tapped
// (apps/desktop/TapTargets.h); a facility out of view is brought into it by
// dragging the station, as a player would. F12 (--shots) keeps pictures of
// the way, left in the test's folder when something fails (and copied to
// $STATION_LIVE_SHOTS when that is set).
//
// Skipped, saying so, where xvfb-run or xdotool is not installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "support/StationTool.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using json = nlohmann::json;

struct Point {
    int x = 0, y = 0;
};

// One reading of the game's --where file.
struct Targets {
    long frame = -1;
    std::string money;  // decimal
    std::string popup;  // "-" for none
    bool cameraStill = true;
    std::set<std::string> views;
    std::map<std::string, Point> buttons;
    std::set<std::string> enabled;
    std::map<std::string, Point> station;  // "facility 1", "building 0", ...
    std::map<std::string, Point> away;     // the same names, out of a tap's reach
    std::string text;

    static Targets parse(const std::string& text) {
        Targets t;
        t.text = text;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            std::vector<std::string> f;
            std::istringstream cells(line);
            for (std::string c; std::getline(cells, c, '\t');) f.push_back(c);
            if (f.size() < 2) continue;
            const auto at = [&](std::size_t i) { return Point{std::stoi(f.at(i)), std::stoi(f.at(i + 1))}; };
            if (f[0] == "frame") t.frame = std::stol(f[1]);
            if (f[0] == "money") t.money = f[1];
            if (f[0] == "popup") t.popup = f[1];
            if (f[0] == "camera") t.cameraStill = f[1] == "still";
            if (f[0] == "view") t.views.insert(f[1]);
            if (f[0] == "button" && f.size() >= 5) {
                t.buttons[f[1]] = at(2);
                if (f[4] == "enabled") t.enabled.insert(f[1]);
            }
            if ((f[0] == "facility" || f[0] == "building") && f.size() >= 4) t.station[f[0] + " " + f[1]] = at(2);
            if ((f[0] == "facility-away" || f[0] == "building-away") && f.size() >= 4)
                t.away[f[0].substr(0, f[0].find('-')) + " " + f[1]] = at(2);
        }
        return t;
    }
    bool shows(const std::string& view) const { return views.count(view) > 0; }
    // Money as a number: the amounts here stay far below 2^63.
    long long cash() const { return money.empty() ? -1 : std::stoll(money); }
};

class LiveWindow : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;
    const std::string facilityPage = "MasterCanvas/LvUp Facility/panel/facility_1/";
    const std::string buildingList = "MasterCanvas/LvUp Building/panel/Scroll/Content/";
    const std::string parkPage = "MasterCanvas/Park/panel/ParkPage/";

    void SetUp() override {
        for (const char* tool : {"xvfb-run", "xdotool"})
            if (runCommand(std::string("command -v ") + tool).exitCode != 0)
                GTEST_SKIP() << tool
                             << " is not installed (scripts/setup.sh installs it): the live window is not played";
        dir_ = fs::temp_directory_path() / ("station-live-window-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "shots");
        writeRichSave();
        if (HasFatalFailure()) return;
        startDisplay();
        if (HasFatalFailure()) return;
        startGame();
    }

    void TearDown() override {
        if (game_ > 0) {
            ::kill(game_, SIGKILL);
            ::waitpid(game_, nullptr, 0);
        }
        if (display_ > 0) {
            ::kill(-display_, SIGTERM);  // xvfb-run's group: it takes its server down
            ::waitpid(display_, nullptr, 0);
        }
        // STATION_LIVE_SHOTS=DIR keeps the pictures there, for a look at what the player saw.
        if (const char* keep = std::getenv("STATION_LIVE_SHOTS"); keep && !dir_.empty()) {
            fs::create_directories(keep);
            fs::copy(dir_ / "shots", keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        // The folder stays when something failed: its pictures and the game's log tell what went wrong.
        if (!HasFailure() && !dir_.empty()) fs::remove_all(dir_);
    }

    // A new player's save with money enough for everything the test buys.
    void writeRichSave() {
        const std::string fresh = (dir_ / "new.sav").string(), plain = (dir_ / "new.json").string();
        ASSERT_EQ(runStationTool("save new '" + fresh + "'").exitCode, 0);
        const ToolRun dump = runStationTool("save dump '" + fresh + "'");
        ASSERT_EQ(dump.exitCode, 0);
        json record = json::parse(dump.out);
        record["currency"]["money"] = "1000000000000";
        std::ofstream(plain) << record.dump(2);
        // Where the game keeps its record in its data folder.
        const fs::path save = dir_ / "data" / "MyData" / "InGameDataManager" / "InGameData.settings.binary";
        fs::create_directories(save.parent_path());
        ASSERT_EQ(runStationTool("save from-json '" + plain + "' '" + save.string() + "'").exitCode, 0);
    }

    static pid_t spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                       const fs::path& log) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::setsid();
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("LC_ALL", "C.UTF-8", 1);
        if (FILE* out = std::fopen(log.c_str(), "w")) {
            ::dup2(fileno(out), 1);
            ::dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }

    // A virtual screen of the window's size, up until the test ends. Two
    // xvfb-run -a started at once may pick the same display, and one of them
    // fails: it is tried again.
    void startDisplay() {
        const fs::path where = dir_ / "display";
        for (int attempt = 0; attempt < 3 && xDisplay_.empty(); ++attempt) {
            display_ = spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x720x24", "sh", "-c",
                              "echo \"$DISPLAY $XAUTHORITY\" > '" + where.string() + ".part' && mv '" + where.string() +
                                  ".part' '" + where.string() + "' && exec sleep 900"},
                             {}, dir_ / "xvfb.log");
            for (int i = 0; i < 200 && !fs::exists(where); ++i) {
                if (::waitpid(display_, nullptr, WNOHANG) == display_) {  // it gave up
                    display_ = -1;
                    break;
                }
                std::this_thread::sleep_for(50ms);
            }
            std::ifstream in(where);
            in >> xDisplay_ >> xAuthority_;
        }
        ASSERT_FALSE(xDisplay_.empty()) << "the virtual screen did not start";
    }

    void startGame() {
        // A player past the tutorial (its forced steps would hold the station's taps back).
        game_ = spawn({STATION_DESKTOP, "--past-tutorial", "--data", (dir_ / "data").string(), "--size",
                       std::to_string(kWidth) + "x" + std::to_string(kHeight), "--seed", "7", "--where",
                       (dir_ / "where.txt").string(), "--shots", (dir_ / "shots").string()},
                      {{"DISPLAY", xDisplay_}, {"XAUTHORITY", xAuthority_}}, dir_ / "game.log");
        const ToolRun found = xdo("search --sync --onlyvisible --name '^Station$'");
        std::istringstream ids(found.out);
        ids >> window_;
        ASSERT_FALSE(window_.empty()) << "no game window appeared: " << log();
    }

    ToolRun xdo(const std::string& args) {
        return runCommand("DISPLAY='" + xDisplay_ + "' XAUTHORITY='" + xAuthority_ + "' timeout 20 xdotool " + args);
    }
    std::string log() {
        std::ifstream in(dir_ / "game.log");
        std::stringstream s;
        s << in.rdbuf();
        const std::string all = s.str();
        return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
    }

    Targets read() {
        std::ifstream in(dir_ / "where.txt");
        std::stringstream s;
        s << in.rdbuf();
        return Targets::parse(s.str());
    }
    // The first reading that satisfies the wish, written after the last one
    // read; fails the test after thirty seconds (a loaded machine draws the
    // software frames slowly; a passing run waits no longer for it).
    Targets waitFor(const std::string& wish, const std::function<bool(const Targets&)>& holds) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        Targets t;
        while (std::chrono::steady_clock::now() < until) {
            t = read();
            if (t.frame > lastFrame_ && holds(t)) {
                lastFrame_ = t.frame;
                return t;
            }
            std::this_thread::sleep_for(50ms);
        }
        ADD_FAILURE() << "waited in vain for " << wish << "; the game last wrote:\n" << t.text << "\n" << log();
        return t;
    }
    Targets fresh() {
        return waitFor("a fresh reading", [](const Targets&) { return true; });
    }
    // A screen comes in with animations (a second at most): its buttons stand still after them.
    static void letTheScreenComeIn() { std::this_thread::sleep_for(1000ms); }

    void click(Point p) {
        EXPECT_EQ(
            xdo("mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1")
                .exitCode,
            0);
    }
    // Clicks a button by its path and waits for the money to drop below what it was.
    void buy(const std::string& button) {
        const Targets before = fresh();
        ASSERT_TRUE(before.buttons.count(button)) << "no button " << button << " to tap; the game wrote:\n"
                                                  << before.text;
        ASSERT_TRUE(before.enabled.count(button)) << button << " is disabled";
        click(before.buttons.at(button));
        waitFor("money spent on " + button, [&](const Targets& t) { return t.cash() < before.cash(); });
    }
    // Holds the mouse down on a button for a while, then waits for the money to drop.
    void hold(const std::string& button, const char* seconds) {
        const Targets before = fresh();
        ASSERT_TRUE(before.buttons.count(button)) << "no button " << button << " to hold";
        const Point p = before.buttons.at(button);
        EXPECT_EQ(xdo("mousemove --window " + window_ + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
                      " mousedown 1 sleep " + seconds + " mouseup 1")
                      .exitCode,
                  0);
        waitFor("money spent holding " + button, [&](const Targets& t) { return t.cash() < before.cash(); });
    }
    void press(const std::string& button, const std::string& wish, const std::function<bool(const Targets&)>& holds) {
        const Targets before = fresh();
        ASSERT_TRUE(before.buttons.count(button)) << "no button " << button << " to tap; the game wrote:\n"
                                                  << before.text;
        click(before.buttons.at(button));
        waitFor(wish, holds);
        letTheScreenComeIn();
    }
    // Drags the station until the thing can be tapped, then taps it.
    void tapInStation(const std::string& thing, const std::string& opens) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const Targets t = fresh();
            if (t.station.count(thing)) {
                click(t.station.at(thing));
                waitFor(opens + " after a tap on " + thing, [&](const Targets& r) { return r.shows(opens); });
                letTheScreenComeIn();
                return;
            }
            ASSERT_TRUE(t.away.count(thing)) << thing << " is nowhere; the game wrote:\n" << t.text;
            // The station follows the mouse: drag its point towards the middle of the window.
            const Point from{kWidth / 2, kHeight / 2 - 60};
            const Point to = t.away.at(thing);
            const int dx = std::clamp(from.x - to.x, -360, 360), dy = std::clamp(from.y - to.y, -240, 240);
            std::string drag = "mousemove --window " + window_ + " " + std::to_string(from.x) + " " +
                               std::to_string(from.y) + " mousedown 1";
            for (int step = 1; step <= 12; ++step)
                drag += " sleep 0.03 mousemove --window " + window_ + " " + std::to_string(from.x + dx * step / 12) +
                        " " + std::to_string(from.y + dy * step / 12);
            drag += " sleep 0.1 mouseup 1";
            EXPECT_EQ(xdo(drag).exitCode, 0);
            std::this_thread::sleep_for(1000ms);  // the station glides on a little after the release
        }
        FAIL() << "dragging never brought " << thing << " within reach";
    }
    void picture(const std::string& name) {
        const fs::path shots = dir_ / "shots";
        const auto count = [&] { return std::distance(fs::directory_iterator(shots), fs::directory_iterator()); };
        const auto before = count();
        xdo("key --window " + window_ + " F12");
        for (int i = 0; i < 100 && count() == before; ++i) std::this_thread::sleep_for(50ms);
        EXPECT_GT(count(), before) << "F12 wrote no picture of " << name;
    }

    // Closes the game the way the system asks a program to end: SDL hears a quit, and quitting saves.
    int quit() {
        ::kill(game_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(game_, &status, WNOHANG) == game_) {
                game_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -2;
    }

    fs::path dir_;
    pid_t display_ = -1, game_ = -1;
    std::string xDisplay_, xAuthority_, window_;
    long lastFrame_ = -1;
};

TEST_F(LiveWindow, APlayerRaisesTheStationWithTheMouse) {
    waitFor("the main screen, the loading screens gone", [](const Targets& t) {
        return t.shows("Transport/MainMenu") && !t.shows("Loading/LoadView") && !t.shows("Loading/LoadDoneView");
    });
    letTheScreenComeIn();

    // The bus hall: its page, its three tracks, its stages.
    tapInStation("facility 1", "Transport/LvUp Facility");
    picture("the bus hall's page");
    for (int track = 0; track < 3; ++track)
        for (int times = 0; times < 2; ++times) buy(facilityPage + "Items/Item" + std::to_string(track) + "/Button");
    // Held, the price track's button repeats its upgrade, faster and faster.
    hold(facilityPage + "Items/Item0/Button", "1.5");
    press(facilityPage + "Header/Info", "the stages popup", [](const Targets& t) { return t.popup == "Popup_Info"; });
    picture("the bus hall's stages");
    press("MasterCanvas/Popup_Info/panel/Header/Close", "the popup closed",
          [](const Targets& t) { return t.popup == "-"; });
    press(facilityPage + "Header/Close", "the main screen",
          [](const Targets& t) { return t.shows("Transport/MainMenu"); });

    // The next facility, from the list.
    press("MainCanvas/MainMenu/BottomGroup/Management/Button", "the facility list",
          [](const Targets& t) { return t.shows("Transport/Management"); });
    picture("the facility list");
    buy("MasterCanvas/Management/panel/Scroll/Content/facility_2/Button");
    waitFor("the main screen after buying", [](const Targets& t) { return t.shows("Transport/MainMenu"); });
    // The camera flies to the new shop; the station takes taps again once it is there.
    waitFor("the camera at the burger shop", [](const Targets& t) { return t.cameraStill; });
    // The second facility bought, the rating prompt asks for stars: three of them only close it.
    waitFor("the rating prompt", [](const Targets& t) { return t.popup == "Popup_Praise"; });
    letTheScreenComeIn();
    press("MasterCanvas/Popup_Praise/panel/Stars/Star2", "three stars lit",
          [](const Targets& t) { return t.popup == "Popup_Praise"; });
    press("MasterCanvas/Popup_Praise/panel/Go", "the rating prompt closed",
          [](const Targets& t) { return t.popup == "-"; });

    // The ticket hall: a second machine, then the first one raised twice.
    tapInStation("building 0", "Transport/LvUp Building");
    buy(buildingList + "build_new/Button");
    buy(buildingList + "machine_0/Button");
    buy(buildingList + "machine_0/Button");
    picture("the ticket hall");
    press("MasterCanvas/LvUp Building/panel/Header/Close", "the main screen",
          [](const Targets& t) { return t.shows("Transport/MainMenu"); });

    // The park's three tracks.
    tapInStation("facility 0", "Transport/Park");
    for (int track = 0; track < 3; ++track) buy(parkPage + "Items/Item" + std::to_string(track) + "/Button");
    picture("the park");
    press(parkPage + "Header/Close", "the main screen", [](const Targets& t) { return t.shows("Transport/MainMenu"); });

    ASSERT_EQ(quit(), 0) << "the game did not end well on quit: " << log();
    const ToolRun econ = runStationTool("econ --data '" + (dir_ / "data").string() + "' --json");
    ASSERT_EQ(econ.exitCode, 0) << econ.out;
    const json saved = json::parse(econ.out);
    const auto facility = [&](int id) {
        for (const auto& f : saved.at("facilities"))
            if (f.at("id") == id) return f;
        return json();
    };
    const json bus = facility(1);
    EXPECT_GE(bus.at("level_1"), 3 + 4) << "two taps and a hold of a second and a half";
    EXPECT_EQ(bus.at("level_2"), 3);
    EXPECT_EQ(bus.at("level_3"), 3);
    EXPECT_EQ(facility(2).at("locked"), false);
    const json& ticketHall = saved.at("buildings").at(0);
    ASSERT_EQ(ticketHall.at("machines").size(), 2u);
    EXPECT_EQ(ticketHall.at("machines").at(0).at("level"), 3);
    EXPECT_EQ(ticketHall.at("machines").at(1).at("level"), 1);
    for (const char* track : {"level_1", "level_2", "level_3"}) EXPECT_EQ(saved.at("park").at(track), 2) << track;
    EXPECT_LT(std::stoll(saved.at("money").get<std::string>()), 1000000000000LL);
}

}  // namespace
