// The text keys the game's code names: every "text_<digits>" written as a whole
// string literal in the C++ files below some folders, for `station config check
// --source` and the content tests, which check each is in every string table.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace station::tools {

class SourceKeys {
public:
    // In the order first found (files in path order), each key once; missing folders are skipped.
    static std::vector<std::string> Scan(const std::vector<std::filesystem::path>& folders);
};

}  // namespace station::tools
