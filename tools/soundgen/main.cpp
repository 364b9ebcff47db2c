// station-soundgen: writes the station's sounds (assets/sounds/*.wav).
//
//   station-soundgen [--out DIR]           write the files (default: the shipped assets)
//   station-soundgen --check [--out DIR]   exit 1 when a checked-in file differs
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "soundgen/Sounds.h"

namespace {

// False means the file could not be opened, with out left as it was; an empty file is a successful
// read of an empty string.
bool readFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

}  // namespace

// Exit codes: 2 for bad arguments, 1 for a difference or a failed write, 0 otherwise. An --out
// with nothing after it also ends in the usage message.
int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path(STATION_SOUNDGEN_ASSETS) / "sounds";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::cerr << "usage: station-soundgen [--check] [--out DIR]\n";
            return 2;
        }
    }
    int differ = 0;
    for (const auto& [name, bytes] : station::tools::sound::StationSounds()) {
        const auto path = out / name;
        if (check) {
            std::string current;
            // A missing file counts as different, and the loop goes on so that one check names
            // every mismatch.
            if (!readFile(path, current) || current != bytes) {
                std::cerr << "station-soundgen: " << path.string() << " is not what the generator makes\n";
                ++differ;
            }
            continue;
        }
        std::error_code error;
        // The error is not looked at here: if the folder could not be made, the file below fails
        // to open and the stream test reports it.
        std::filesystem::create_directories(out, error);
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::cerr << "station-soundgen: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << path.string() << " (" << bytes.size() << " bytes)\n";
    }
    return differ ? 1 : 0;
}
