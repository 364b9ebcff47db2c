/*
 * Builds the device profile of a desktop run by laying the settings over the defaults of a fresh
 * DeviceProfile. Language and identifier differ: when their setting is empty they come from the
 * machine, through the locale variables and the machine id file. The locale parser is also open to
 * other callers.
 */
#include "flow/DeviceSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "platform/Settings.h"

namespace PassengerOrvellan {

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

engine::SystemLanguage machineLanguage() {
    // The order follows the POSIX precedence, with LC_ALL overriding the rest. The first variable
    // that is not empty decides, even if its language turns out to be Unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return languageOfLocale(value);
    }
    return engine::SystemLanguage::English;
}

// A stable identifier of this machine for this game, without handing out the
// machine id itself: FNV-1a over the game's name and the id.
std::string machineIdentifier() {
    std::ifstream in("/etc/machine-id");
    std::string id;
    std::getline(in, id);
    // A missing or unreadable file leaves id empty as well, so all such machines share this one
    // identifier.
    if (id.empty()) return "desktop-0000";
    std::uint64_t h = 14695981039346656037ull;
    // The prefix is part of the hash: changing it would give every machine a new identifier.
    for (char c : "station:" + id) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char buf[32];
    // Padding to 16 hex digits keeps the length fixed: 8 characters of prefix, 16 digits and the
    // terminator make 25, which fits the buffer.
    std::snprintf(buf, sizeof buf, "desktop-%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Matches without regard to case. Text it does not know is logged and falls back to Portrait, so a
// typing error in the settings does not stop the run.
engine::ScreenOrientation orientationOf(std::string_view name) {
    const std::string n = lower(name);
    if (n == "portraitupsidedown") return engine::ScreenOrientation::PortraitUpsideDown;
    if (n == "landscapeleft") return engine::ScreenOrientation::LandscapeLeft;
    if (n == "landscaperight") return engine::ScreenOrientation::LandscapeRight;
    if (n == "autorotation") return engine::ScreenOrientation::AutoRotation;
    if (n != "portrait")
        engine::Log::error("settings: unknown device.orientation \"" + std::string(name) + "\"; using Portrait");
    return engine::ScreenOrientation::Portrait;
}

}  // namespace

engine::SystemLanguage languageOfLocale(std::string_view locale) {
    // Cuts the encoding and modifier, then lowers the case: "pt_BR.UTF-8" becomes "pt_br", and
    // lang below becomes "pt". Without either mark, find_first_of returns npos and the whole text
    // is kept.
    const std::string l = lower(locale.substr(0, locale.find_first_of(".@")));
    const std::string lang = l.substr(0, l.find('_'));
    if (lang == "en") return engine::SystemLanguage::English;
    if (lang == "es") return engine::SystemLanguage::Spanish;
    if (lang == "ru") return engine::SystemLanguage::Russian;
    if (lang == "ko") return engine::SystemLanguage::Korean;
    if (lang == "pt") return engine::SystemLanguage::Portuguese;
    if (lang == "zh") {
        // Region or script decides the Chinese variant. "zh_TW" matches by region and "zh_Hant_SG"
        // by script, while "zh_CN" and a bare "zh" are taken as Simplified.
        const bool traditional = l == "zh_tw" || l == "zh_hk" || l == "zh_mo" || l.find("hant") != std::string::npos;
        return traditional ? engine::SystemLanguage::ChineseTraditional : engine::SystemLanguage::ChineseSimplified;
    }
    if (lang == "fr") return engine::SystemLanguage::French;
    if (lang == "de") return engine::SystemLanguage::German;
    if (lang == "ja") return engine::SystemLanguage::Japanese;
    if (lang == "it") return engine::SystemLanguage::Italian;
    // "C" and "POSIX" are the locales of a system with no language set, so they count as English
    // and not as Unknown.
    if (lang == "c" || lang == "posix") return engine::SystemLanguage::English;
    return engine::SystemLanguage::Unknown;
}

engine::DeviceProfile deviceProfileFrom(const platform::Settings& settings) {
    engine::DeviceProfile p;
    const std::string language = settings.getString("device.systemLanguage", "");
    // A configured language goes through parseSystemLanguage, not languageOfLocale; only the
    // machine's own value is read as a locale.
    p.systemLanguage = language.empty() ? machineLanguage() : engine::parseSystemLanguage(language);
    const std::string uid = settings.getString("device.uniqueIdentifier", "");
    p.deviceUniqueIdentifier = uid.empty() ? machineIdentifier() : uid;
    // From here on the profile's present value is passed as the fallback, so a key that is not set
    // keeps the default.
    p.deviceModel = settings.getString("device.model", p.deviceModel);
    p.operatingSystem = settings.getString("device.operatingSystem", p.operatingSystem);
    p.version = settings.getString("device.version", p.version);
    p.screenWidth = static_cast<int>(settings.getInt("device.screenWidth", p.screenWidth));
    p.screenHeight = static_cast<int>(settings.getInt("device.screenHeight", p.screenHeight));
    p.dpi = static_cast<float>(settings.getDouble("device.dpi", p.dpi));
    // The fallback is a name orientationOf knows, so leaving the key out logs no error.
    p.orientation = orientationOf(settings.getString("device.orientation", "Portrait"));
    p.autorotateToPortrait = settings.getBool("device.autorotateToPortrait", p.autorotateToPortrait);
    p.autorotateToPortraitUpsideDown =
        settings.getBool("device.autorotateToPortraitUpsideDown", p.autorotateToPortraitUpsideDown);
    p.autorotateToLandscapeLeft = settings.getBool("device.autorotateToLandscapeLeft", p.autorotateToLandscapeLeft);
    p.autorotateToLandscapeRight = settings.getBool("device.autorotateToLandscapeRight", p.autorotateToLandscapeRight);
    return p;
}

}  // namespace PassengerOrvellan
