// Application and device facts, taken from a profile that the settings file
// and tests can set.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    English,
    Spanish,
    Russian,
    Korean,
    Portuguese,
    ChineseSimplified,
    ChineseTraditional,
    Chinese,
    French,
    German,
    Japanese,
    Italian,
    Unknown
};
// "English", "ChineseSimplified", ...; parse is case-insensitive and gives Unknown for others.
std::string_view toString(SystemLanguage language);
SystemLanguage parseSystemLanguage(std::string_view name);

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct DeviceProfile {
    std::string persistentDataPath;  // empty: $XDG_DATA_HOME/<game> or ~/.local/share/<game>
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string deviceUniqueIdentifier = "desktop-0000";
    std::string deviceModel = "Desktop";
    std::string operatingSystem = "Linux";
    std::string version = "1.0.0";
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 160.0f;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = false;
    bool autorotateToLandscapeRight = false;
};

class Device {
public:
    static const DeviceProfile& profile();
    static void setProfile(DeviceProfile profile);
    // The persistent data folder, resolved (never empty).
    static std::string persistentDataPath();
    static SystemLanguage systemLanguage();
    // $XDG_DATA_HOME/<game>, else ~/.local/share/<game>.
    static std::string defaultDataFolder(std::string_view game);
};

}  // namespace engine
