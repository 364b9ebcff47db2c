// station-desktop: the game in a window (see DesktopOptions.h for the options).
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "DesktopGame.h"
#include "DesktopOptions.h"
#include "QuitSignal.h"
#include "content/ContentError.h"

int main(int argc, char** argv) {
    // argv[0], the program's own name, is left out.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The help options are looked for before any parsing, so "--help" prints the usage and exits 0
    // even beside an option the parser would refuse.
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << desktop::kDesktopUsage;
            return 0;
        }
    }
    std::string error;
    auto options = desktop::parseDesktopOptions(args, error);
    if (!options) {
        std::cerr << "station-desktop: " << error << "\n" << desktop::kDesktopUsage;
        return 2;
    }
    desktop::catchQuitSignals();
    try {
        // Building the game sits inside the try as well as running it, so an exception from either
        // becomes a message and exit code 1.
        desktop::DesktopGame game(*options);
        return game.run();
    } catch (const PassengerOrvellan::ContentError& e) {
        std::cerr << "station-desktop: the game's content is damaged: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "station-desktop: " << e.what() << "\n";
        return 1;
    }
}
