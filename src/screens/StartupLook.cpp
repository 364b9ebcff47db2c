/*
 * Picks tablet or phone, orientation and logo from the screen's size and the text table, then
 * applies them to the device. ChooseStartupLook() decides from its arguments and touches nothing
 * but the log; ApplyStartupLook() gathers those arguments and writes the device profile.
 */
#include "screens/StartupLook.h"

#include <cmath>

#include "content/TextManager.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace PassengerOrvellan {

namespace {
constexpr float kTabletInches = 7.0f;
}

StartupLook ChooseStartupLook(int widthPixels, int heightPixels, float dpi, std::string_view tableCode) {
    StartupLook look;
    const bool chinese = tableCode == "cn";
    // Written as a negation so that NaN is caught along with 0 and negatives; infinity needs its
    // own test, since it would give a size of 0 inches.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        engine::Log::error("LoadView: the screen's dots per inch are not known (" + std::to_string(dpi) +
                           "); the game starts as on a phone, upright");
        look.logo = chinese ? "Logo/cn" : "Logo/en";
        return look;
    }
    const double w = widthPixels, h = heightPixels;
    // 1920 by 1200 at 320 dpi is about 2264 pixels across, 7.08 inches, a tablet; 1920 by 1080 at
    // 420 dpi is about 5.2 inches, a phone.
    const double inches = std::sqrt(w * w + h * h) / dpi;
    look.tablet = inches >= kTabletInches;
    if (look.tablet) {
        engine::Log::info("安卓平板");
        look.landscape = true;
        look.logo = chinese ? "Logo/cn_pad" : "Logo/en_pad";
    } else {
        engine::Log::info("安卓手机");
        look.logo = chinese ? "Logo/cn" : "Logo/en";
    }
    return look;
}

StartupLook ApplyStartupLook() {
    const std::string& table = TextManager::instance().resourceName();  // "strings_cn", ...
    // "strings_cn" gives "cn". Without an underscore, find() returns npos, adding 1 wraps to 0,
    // and the whole name is used.
    const std::string code = table.substr(table.find('_') + 1);
    // The current profile is read, changed and written back, so its other settings are kept.
    engine::DeviceProfile profile = engine::Device::profile();
    StartupLook look = ChooseStartupLook(engine::Screen::width(), engine::Screen::height(), profile.dpi, code);
    profile.orientation =
        look.landscape ? engine::ScreenOrientation::LandscapeLeft : engine::ScreenOrientation::Portrait;
    profile.autorotateToPortrait = false;
    profile.autorotateToPortraitUpsideDown = false;
    // A tablet may turn between the two landscape sides; a phone has the four rotations off and
    // stays in portrait.
    profile.autorotateToLandscapeLeft = look.landscape;
    profile.autorotateToLandscapeRight = look.landscape;
    engine::Device::setProfile(profile);
    return look;
}

}  // namespace PassengerOrvellan
