// Shared pieces of the save tests: a small content table, records whose every
// field is known, the fixture files, and a private data folder per test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/GameConfig.h"
#include "progress/GameDataDomain.h"
#include "progress/save/SavedGameData.h"

namespace savetest {

// 4 buildings (ids 0-3), 5 facilities (0-4), tasks 1-5, new tasks 1-4, legendaries 1-2.
PassengerOrvellan::GameConfig smallConfig(int facilities = 5);

// The record tests/data/saves/played.binary holds.
Core::Utilities::SavedGameData playedRecord();
// The record tests/data/saves/quirks.binary holds.
Core::Utilities::SavedGameData quirksRecord();

std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::filesystem::path savesDir();  // tests/data/saves

// A fresh empty folder under the system's temporary folder, removed on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace savetest
