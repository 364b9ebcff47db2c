// Subcommands of the station tool. Each lives in its own file and registers
// itself:  static const station::Command kFormat{"format", "AMOUNT", "...", &runFormat};
// Exit codes: 0 success, 1 failure while running, 2 bad arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace station {

using Args = std::vector<std::string>;  // the arguments after the command's name

struct Command {
    Command(std::string_view name, std::string_view usage, std::string_view summary, int (*run)(const Args&));
    std::string_view name;
    std::string_view usage;
    std::string_view summary;
    int (*run)(const Args&);
};

const std::vector<const Command*>& commands();

// Prints "station NAME: MESSAGE" and the command's usage to stderr; returns 2.
int usageError(std::string_view name, std::string_view message);

// Shared options: "--data DIR" (persistent data folder) and "--assets DIR",
// removed from args when present. Returns false (after printing why) on a bad option.
struct CommonOptions {
    std::string dataFolder;
    std::string assetsRoot;
};
bool takeCommonOptions(Args& args, CommonOptions& out, std::string_view command);
// The engine of a support command: the given assets and data folder, the
// default device, and the stored settings in memory (a support command never
// changes the player's settings).
engine::EngineSettings toolEngineSettings(const CommonOptions& common);
// Takes "--NAME VALUE" out of args; true when found. A flag without value is an error.
bool takeOption(Args& args, std::string_view name, std::string& value, bool& error);
bool takeFlag(Args& args, std::string_view name);

}  // namespace station
