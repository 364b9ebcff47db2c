/*
 * Holds one device profile for the whole process and answers from it, working out the data folder
 * when the profile names none. setProfile() overwrites that one object, so a reference from
 * profile() shows the new values afterwards.
 */
#include "engine/Device.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr std::string_view kGameFolder = "station";

// A new language needs a row here; without one toString() gives "Unknown" and its name cannot be
// parsed.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 13> kLanguageNames{{
    {SystemLanguage::English, "English"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Unknown, "Unknown"},
}};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// A local static is built on first use, so the profile is ready however early it is asked for.
DeviceProfile& currentProfile() {
    static DeviceProfile profile;
    return profile;
}
}  // namespace

std::string_view toString(SystemLanguage language) {
    for (const auto& [value, name] : kLanguageNames)
        if (value == language) return name;
    return "Unknown";
}

SystemLanguage parseSystemLanguage(std::string_view name) {
    // Whole names are compared: "chinese" gives Chinese, never ChineseSimplified.
    for (const auto& [value, text] : kLanguageNames)
        if (equalsIgnoreCase(text, name)) return value;
    return SystemLanguage::Unknown;
}

const DeviceProfile& Device::profile() { return currentProfile(); }
void Device::setProfile(DeviceProfile profile) { currentProfile() = std::move(profile); }

std::string Device::persistentDataPath() {
    std::string path = currentProfile().persistentDataPath;
    if (path.empty()) path = defaultDataFolder(kGameFolder);
    // The folder exists once asked for, as the game expects.
    std::error_code ec;
    // With an error code this does not throw, and an existing folder is no error. On failure the
    // path is still returned, so opening a file there may fail later.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::error("Device: cannot create the data folder \"" + path + "\": " + ec.message());
    return path;
}

SystemLanguage Device::systemLanguage() { return currentProfile().systemLanguage; }

// Tries the XDG variable, then the home folder, then the temporary folder. With HOME=/home/user
// and no XDG value, "station" gives /home/user/.local/share/station.
std::string Device::defaultDataFolder(std::string_view game) {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / game).string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / game).string();
    return (fs::temp_directory_path() / game).string();
}

}  // namespace engine
