// The station tool: the headless runner and the support commands.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "Command.h"
#include "engine/Device.h"
#include "flow/DeviceSettings.h"
#include "platform/Settings.h"

namespace station {

namespace {
// The list is a local static so that it is created on first use. Commands in other source files
// register while globals are being initialised, in an order between files that C++ leaves open,
// and a plain global vector might not exist yet.
std::vector<const Command*>& registry() {
    static std::vector<const Command*> all;
    return all;
}
}  // namespace

Command::Command(std::string_view name_, std::string_view usage_, std::string_view summary_, int (*run_)(const Args&))
    : name(name_), usage(usage_), summary(summary_), run(run_) {
    // Stores the object's address, so a Command must live as long as the program, as a
    // namespace-level constant does.
    registry().push_back(this);
}

const std::vector<const Command*>& commands() { return registry(); }

// Returns the exit code for wrong usage, so a command can end with "return usageError(...)". The
// usage line appears only if name matches a registered command.
int usageError(std::string_view name, std::string_view message) {
    std::cerr << "station " << name << ": " << message << "\n";
    for (const auto* c : commands())
        if (c->name == name) std::cerr << "usage: station " << c->name << " " << c->usage << "\n";
    return 2;
}

// Returns true with the value when the option is found, and false when it is absent. False with
// error set means it was the last argument and has no value. error is never cleared here, so the
// caller starts it at false. Only the first occurrence is taken: {new, --data, D, OUT} becomes
// {new, OUT} with value D.
bool takeOption(Args& args, std::string_view name, std::string& value, bool& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) {
            error = true;
            return false;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

bool takeFlag(Args& args, std::string_view name) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

bool takeCommonOptions(Args& args, CommonOptions& out, std::string_view command) {
    bool error = false;
    // An empty name is refused, not read as "not given": the tool would
    // quietly use the player's own folder or the shipped content instead.
    const bool dataGiven = takeOption(args, "--data", out.dataFolder, error);
    // The comma drops usageError's 2 after it has printed, and the function returns false. The
    // caller then returns 2 itself.
    if (error || (dataGiven && out.dataFolder.empty())) return usageError(command, "--data needs a folder"), false;
    const bool assetsGiven = takeOption(args, "--assets", out.assetsRoot, error);
    if (error || (assetsGiven && out.assetsRoot.empty())) return usageError(command, "--assets needs a folder"), false;
    return true;
}

engine::EngineSettings toolEngineSettings(const CommonOptions& common) {
    engine::EngineSettings settings;
    settings.assetsRoot = common.assetsRoot;
    settings.storePath = ":memory:";
    // The device as the game sees it (its language above all): from the settings
    // of the assets and of the player's data folder, else from the machine.
    const std::string assets = common.assetsRoot.empty() ? std::string(STATION_DEFAULT_ASSETS) : common.assetsRoot;
    const std::string data =
        common.dataFolder.empty() ? engine::Device::defaultDataFolder("station") : common.dataFolder;
    const auto shipped = std::filesystem::path(assets) / "settings.json";
    // With an error code, exists reports a failed lookup as false instead of throwing. The data
    // folder's settings.json is passed on only when the assets have one too.
    std::error_code ec;
    const auto file =
        std::filesystem::exists(shipped, ec)
            ? platform::Settings::load(shipped.string(), (std::filesystem::path(data) / "settings.json").string())
            : platform::Settings();  // content without settings: the machine decides
    settings.device = PassengerOrvellan::deviceProfileFrom(file);
    // Has to follow the assignment of the whole device profile, which would overwrite it. Without
    // --data the profile's own path stays.
    if (!common.dataFolder.empty()) settings.device.persistentDataPath = common.dataFolder;
    return settings;
}

}  // namespace station

int main(int argc, char** argv) {
    using namespace station;
    // The argc test comes first because argv[1] is null when no command is given, and a
    // string_view cannot be built from null.
    if (argc < 2 || std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "help") {
        std::cout << "usage: station COMMAND [ARGS]\n\ncommands:\n";
        for (const auto* c : commands())
            std::cout << "  " << c->name << " " << c->usage << "\n      " << c->summary << "\n";
        return argc < 2 ? 2 : 0;
    }
    std::string_view name = argv[1];
    for (const auto* c : commands()) {
        if (c->name == name) {
            // Skips the program and command names: "station save new OUT" passes {new, OUT}.
            Args args(argv + 2, argv + argc);
            return c->run(args);
        }
    }
    std::cerr << "station: unknown command \"" << name << "\" (see station --help)\n";
    return 2;
}
