// The game's settings: one JSON file, assets/settings.json, with a section per
// part of the game ("native" for the desktop native part, and so on; keys whose
// name begins with "_" are notes for the reader). A user may override any key
// with a settings.json of the same shape in the persistent data folder: the two
// are merged key by key (objects merge, other values replace). Nothing secret
// lives in either file.
//
// Bad input keeps what is known good: a file that is not JSON (or not an
// object) gives an error line and is ignored; a user value of another kind than
// the shipped one (a text where a number was) gives an error line and the
// shipped value stays. Every getter takes the value to use when the key is
// missing or has the wrong kind (then it writes an error line).
//
// Keys are dotted paths: "native.identifiers.gaid".
//
// The game session loads a run's settings once at its start, owns them for
// the run, and hands them to what reads them (the device profile, the native
// part and its callbacks); nothing keeps settings of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Settings {
public:
    Settings();
    ~Settings();
    Settings(const Settings& other);
    Settings& operator=(const Settings& other);
    Settings(Settings&&) noexcept;
    Settings& operator=(Settings&&) noexcept;

    // Settings from a JSON text; origin names it in error lines.
    static Settings fromText(std::string_view json, std::string_view origin = "settings");
    // The shipped file, then the user's file merged over it; a missing user file is fine.
    static Settings load(const std::string& shippedFile, const std::string& userFile);
    // load() with <resources root>/settings.json and <persistent data folder>/settings.json.
    static Settings loadDefault();

    // Merges a JSON text over these settings (the user-file rules above).
    void mergeText(std::string_view json, std::string_view origin);

    bool has(std::string_view path) const;
    std::string getString(std::string_view path, std::string_view fallback) const;
    std::int64_t getInt(std::string_view path, std::int64_t fallback) const;
    double getDouble(std::string_view path, double fallback) const;
    bool getBool(std::string_view path, bool fallback) const;
    const nlohmann::json& data() const;

private:
    const nlohmann::json* find(std::string_view path) const;
    std::unique_ptr<nlohmann::json> data_;
};

}  // namespace platform
