/*
 * Turns the arguments after the program name into a DesktopOptions and holds the usage text. One
 * pass from left to right starts from the struct's defaults and lets each option overwrite its own
 * field, so options may come in any order. The first bad argument ends the pass with a message in
 * error and no options at all. Screen, tab and language names are checked against the game's own
 * tables, while folders and file paths are taken as given and not opened here. The one rule that
 * ties two options together waits until the pass is over.
 */
#include "DesktopOptions.h"

#include <cstdlib>

#include <charconv>
#include <cstdint>

#include "content/TextManager.h"
#include "content/UiNames.h"
#include "screens/ScreenEvents.h"
#include "screens/ShopTabs.h"

namespace desktop {

// The language codes here are written by hand, as they are in the --lang error and in the list
// languageOfCode tries: a new string table has to be added in all three places.
const char* const kDesktopUsage =
    "usage: station-desktop [--data DIR] [--assets DIR] [--lang CODE] [--seed N] [--size WxH] [--overlay] "
    "[--unlock-all] [--past-tutorial]\n"
    "                       [--screenshot FILE [--frames N]] [--screen NAME] [--where FILE] [--shots DIR]\n"
    "                       [--sdl-interface]\n"
    "  --lang CODE   a string table: en, es, ru, ko, pt-rBR, cn, zh-rTW (default: the device's language)\n"
    "  --screen NAME[:ID] open a screen (on facility or hall ID's page): LvUpFacilityView, LvUpBuildingView, "
    "FacilityView, LvUpParkChildView,\n"
    "                MainMenu, Task, AdView, Management, Management:Propaganda, Management:Property, Legendary,\n"
    "                Popup_Offlinenew, Popup_TimeLimited (a time-limited task is started for it when none runs),\n"
    "                Popup_Option, Popup_Praise, the shop's popups Popup_hire, Popup_quickshop, Popup_supergate,\n"
    "                Popup_legendpack, Popup_dimandpack, Popup_shopicon, Popup_Restore, Popup_Firstpack,\n"
    "                Popup_Vip[:TYPE] (0 VIP car, 1 bus, 2 cashier speed-up, 3 rich visitor), Popup_NOad, BoomAward,\n"
    "                VipVisitors (the facilities that bring the VIP visitors opened, both brought in at once, a\n"
    "                cashier speed-up running), Deliveries (the vending machines' facilities opened, vans at every\n"
    "                stop, the machines ready)\n"
    "  --screen Popup_shop[:TAB] the shop at a tab: dimand, yueka, supergate, NOad, tuhao, discount, manager,\n"
    "                dimandpack, discountA, discountB (default: dimand)\n"
    "  --past-tutorial  play as a player who has finished the tutorial (implied by --screen, but GuideView)\n"
    "  --where FILE  write where a player would tap (buttons, facilities, halls) twice a second\n"
    "                (with --screenshot, once, for the picture kept)\n"
    "  --shots DIR   F12 writes the picture as DIR/shot-NNN.png\n"
    "  --sdl-interface  with SDL's software renderer, let it draw the interface (to compare with our fill)\n";

namespace {

// Accepts the text only if the number uses up all of it: "12x" stops at the x and fails, as do an
// empty text, a leading space or plus sign, and a number too big for T. After a failure out may
// already hold the leading digits, so callers must drop it.
template <typename T>
bool parseInteger(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Works backwards from the game's own choice of table: it asks which table each language would get
// and returns the first language whose table carries the code. For "ko" that is the language given
// "strings_ko". A code that matches none gives nothing.
std::optional<engine::SystemLanguage> languageOfCode(const std::string& code) {
    using engine::SystemLanguage;
    for (auto language :
         {SystemLanguage::English, SystemLanguage::Spanish, SystemLanguage::Russian, SystemLanguage::Korean,
          SystemLanguage::Portuguese, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional}) {
        if (PassengerOrvellan::TextManager::ChooseTable(language).resourceName == "strings_" + code) return language;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DesktopOptions> parseDesktopOptions(const std::vector<std::string>& args, std::string& error) {
    DesktopOptions o;
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i onto it, so the loop's own
        // step then passes over it. The reference a stays on the option itself, which is why the
        // error still names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--data") {
            if (!value(o.dataFolder)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsRoot)) return std::nullopt;
        } else if (a == "--sdl-interface") {
            o.sdlInterface = true;
        } else if (a == "--past-tutorial") {
            // --screen does not set this here, so code that reads the options has to look at
            // screen too.
            o.pastTutorial = true;
        } else if (a == "--unlock-all") {
            o.unlockAll = true;
        } else if (a == "--overlay") {
            o.overlay = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--screen") {
            if (!value(o.screen)) return std::nullopt;
            // NAME:ID opens the upgrade screen on that facility's (or hall's) page;
            // "Management:Propaganda" and "Management:Property" are screens of their own (a tab);
            // Popup_shop:TAB the shop's tab.
            if (const auto colon = o.screen.find(':');
                colon != std::string::npos && PassengerOrvellan::OpeningEvent(o.screen).empty()) {
                // The name was first tried whole, so one that has a colon of its own is not cut.
                // Any other is split at its first colon: "Popup_Vip:2" leaves "Popup_Vip" in
                // screen and 2 in screenId.
                const std::string id = o.screen.substr(colon + 1);
                o.screen.resize(colon);
                if (o.screen == PassengerOrvellan::UiNames::Popup::Shop) {
                    if (!PassengerOrvellan::ShopTabs::find(id)) {
                        error = "--screen " + o.screen + ":" + id + ": no such tab (" +
                                std::string(PassengerOrvellan::ShopTabs::Names()) + ")";
                        return std::nullopt;
                    }
                    o.screenTab = id;
                    // The name has just matched the shop's, so the number parsing and the check of
                    // known names below are skipped.
                    continue;
                }
                char* end = nullptr;
                const long n = std::strtol(id.c_str(), &end, 10);
                // An empty id needs its own test, because strtol then leaves end on the
                // terminator, just as after a good number. "12a" leaves it on the a and is
                // refused. The range is 0 to 99, so an id given here can't be mistaken for the
                // default -1, and the cast to int loses nothing.
                if (id.empty() || *end != '\0' || n < 0 || n > 99) {
                    error = "--screen " + o.screen + ":" + id + ": the id is a facility's or a hall's number";
                    return std::nullopt;
                }
                o.screenId = static_cast<int>(n);
            }
            // By now screen holds the bare name, without an id. The four constants are accepted
            // directly; other names must open through an event or a popup.
            if (o.screen != kBoomAwardScreen && o.screen != kVipVisitorsScreen && o.screen != kGuideScreen &&
                o.screen != kDeliveriesScreen && PassengerOrvellan::OpeningEvent(o.screen).empty() &&
                PassengerOrvellan::OpeningPopup(o.screen).empty()) {
                error = "unknown screen \"" + o.screen + "\" (" + std::string(PassengerOrvellan::ScreenNames()) + ", " +
                        std::string(kBoomAwardScreen) + ", " + std::string(kVipVisitorsScreen) + ", " +
                        std::string(kGuideScreen) + ", " + std::string(kDeliveriesScreen) + ")";
                return std::nullopt;
            }
        } else if (a == "--where") {
            if (!value(o.whereFile)) return std::nullopt;
        } else if (a == "--shots") {
            if (!value(o.shotsFolder)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            o.language = languageOfCode(v);
            // Without --lang the field stays empty, so an unknown code has to stop here or it
            // would pass for no choice at all.
            if (!o.language) {
                error = "unknown language code \"" + v + "\" (en, es, ru, ko, pt-rBR, cn, zh-rTW)";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            // The seed is unsigned, so "-1" is refused rather than wrapped to a huge number.
            if (!parseInteger(v, o.seed)) {
                error = "bad --seed \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseInteger(v, o.frames) || o.frames < 1 || o.frames > 1000000) {
                error = "bad --frames \"" + v + "\" (1 to 1000000)";
                return std::nullopt;
            }
            // frames has a default of 120, so its value alone can't tell whether the option was
            // given.
            framesGiven = true;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            const auto x = v.find('x');
            // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
            // "1280x720x2" fails on the leftover "x2", and a missing side fails as an empty
            // number. The limits are read only after both sides have parsed.
            if (x == std::string::npos || !parseInteger(v.substr(0, x), o.width) ||
                !parseInteger(v.substr(x + 1), o.height) || o.width < 320 || o.height < 240 || o.width > 8192 ||
                o.height > 8192) {
                error = "bad --size \"" + v + "\" (WxH, from 320x240 to 8192x8192)";
                return std::nullopt;
            }
        } else {
            error = "unexpected argument \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Checked after the loop so that --frames may come before --screenshot.
    if (framesGiven && o.screenshot.empty()) {
        error = "--frames goes with --screenshot";
        return std::nullopt;
    }
    return o;
}

}  // namespace desktop
