// station-scenegen: writes the authored station's scene files.
//
//   station-scenegen [--config FILE] [--out DIR]   write the files (default: the shipped assets)
//   station-scenegen --check [--config FILE] [--out DIR]   exit 1 when a checked-in file differs
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "stationgen/StationLayout.h"

namespace {

// Turns the facility config into scene files, or compares them with those on disk. The config is
// read whole and passed to StationScenes, and each name and text it returns is then either written
// under the output directory or matched against the file there. Both modes share that one loop, so
// a check covers exactly the files a write would produce. Reading and writing are binary, which
// keeps the comparison byte for byte, line endings included.
bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = STATION_SCENEGEN_ASSETS;
    std::filesystem::path config = assets / "config.json", out = assets / "scenes";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            // May stand before or after the other options, since nothing is read until all
            // arguments are parsed.
            check = true;
        } else if ((arg == "--config" || arg == "--out") && i + 1 < argc) {
            (arg == "--config" ? config : out) = argv[++i];
        } else {
            std::cerr << "usage: station-scenegen [--check] [--config FILE] [--out DIR]\n";
            return 2;
        }
    }
    std::string configText;
    if (!readFile(config, configText)) {
        std::cerr << "station-scenegen: cannot read " << config << "\n";
        return 2;
    }
    int differ = 0;
    try {
        for (const auto& [name, text] : station::tools::StationScenes(configText)) {
            const auto path = out / name;
            if (check) {
                std::string current;
                // A file that can't be opened counts as differing, so a scene not yet generated
                // fails the check too.
                if (!readFile(path, current) || current != text) {
                    std::cerr << "station-scenegen: " << path.string() << " is not what the layout gives\n";
                    ++differ;
                }
                // Goes on after a mismatch so that one run names every differing file; write mode
                // stops at the first failure.
                continue;
            }
            // Names can hold a subdirectory: "prefabs/Car.json" needs out/prefabs to exist before
            // the stream opens.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream file(path, std::ios::binary);
            file << text;
            if (!file) {
                std::cerr << "station-scenegen: cannot write " << path << "\n";
                return 1;
            }
            std::cout << "wrote " << path.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "station-scenegen: " << e.what() << "\n";
        return 1;
    }
    // Stays 0 after a write run, as only the check counts differences; 2 is kept for bad arguments
    // or an unreadable config.
    return differ == 0 ? 0 : 1;
}
