// The desktop game's command line:
//   station-desktop [--data DIR] [--assets DIR] [--lang CODE] [--seed N]
//                   [--size WxH] [--overlay] [--screenshot FILE --frames N] [--screen NAME]
//                   [--where FILE] [--shots DIR] [--sdl-interface]
// --screenshot renders N frames at a fixed step and writes the last one as a
// PNG, with or without a display (without one, SDL's offscreen driver).
// --screen opens one of the screens or popups after the first frame (the shop at a tab).
// For scripts that play the window: --where writes where a player would tap
// (TapTargets.h) twice a second; with --shots, F12 writes the live picture as
// DIR/shot-001.png, DIR/shot-002.png, ...
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Device.h"

namespace desktop {

// --screen BoomAward: the main screen with an award burst flying to its money counter.
inline constexpr std::string_view kBoomAwardScreen = "BoomAward";
// --screen VipVisitors: the station with the VIP car and the rich visitor's plane brought in at once, and
// a cashier speed-up running.
inline constexpr std::string_view kVipVisitorsScreen = "VipVisitors";
// --screen Deliveries: the station with a courier van at each of its stops and the vending machines ready.
inline constexpr std::string_view kDeliveriesScreen = "Deliveries";
// --screen GuideView: the tutorial's step on the bus hall's page, its finger on the price button.
inline constexpr std::string_view kGuideScreen = "GuideView";

struct DesktopOptions {
    std::string dataFolder;
    std::string assetsRoot;
    std::optional<engine::SystemLanguage> language;  // --lang: a string table's code
    std::uint64_t seed = 1;
    int width = 1280;
    int height = 720;
    std::string screenshot;  // empty: play in a window
    int frames = 120;
    std::string screen;         // empty: the main screen
    int screenId = -1;          // the facility or hall whose page --screen opens; -1: the screen's first
    std::string screenTab;      // --screen Popup_shop:TAB: the shop's tab; empty: its first
    bool overlay = false;       // start with the developer overlay (F1) shown
    bool sdlInterface = false;  // --sdl-interface: SDL's software renderer draws Dear ImGui's triangles, not ours
    bool unlockAll = false;     // a station with everything built (a look at the whole game)
    bool pastTutorial = false;  // --past-tutorial (and any --screen but GuideView): the tutorial counts as done
    std::string whereFile;      // --where: the tap targets file; empty: none
    std::string shotsFolder;    // --shots: where F12 writes pictures; empty: F12 does nothing
    float fixedStep = 1.0f / 30.0f;
};

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets error to a line that says why.
std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kDesktopUsage;

}  // namespace desktop
