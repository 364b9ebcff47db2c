// Content fixtures: runs of the game on a fixture assets folder, and a small
// complete content set (configuration and seven string tables) that passes
// every content check, for tests that break one thing at a time.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Device.h"
#include "support/GameTestEnv.h"

// tests/data/content/<name>
std::string contentData(std::string_view name);

class ContentTest : public GameTestEnv {
protected:
    // Starts a new run on another assets folder and device language.
    void useContent(const std::string& assetsRoot, engine::SystemLanguage language = engine::SystemLanguage::English);
};

// A damaged content asset: read() must throw a ContentError naming the path
// the resource resolves to, with every one of the mentions in its message.
struct DamagedContent {
    const char* resource;
    std::vector<std::string> mentions;
};
void PrintTo(const DamagedContent& c, std::ostream* os);
void expectContentError(const std::function<void()>& read, const DamagedContent& c);

struct ContentSet {
    nlohmann::json config;
    // code ("en", "zh-rTW") -> key -> text
    std::map<std::string, std::map<std::string, std::string>> tables;

    // Facilities 0..20, buildings 0..2, legendary 1..8, time-limited 1..5, guide
    // steps 0..32 and 101..105, a few tasks, every key in all seven tables.
    static ContentSet complete();
    // Writes config.json and strings/strings_<code>.xml into the folder.
    void write(const std::filesystem::path& folder) const;
};
