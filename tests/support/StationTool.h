// Runs the built station tool as a separate process, as a player's support or
// a developer would, and gives back its exit code and what it printed.
#pragma once

#include <string>

struct ToolRun {
    int exitCode = -1;  // -1: the tool did not start or did not exit normally
    std::string out;
};

enum class ToolStderr { Drop, Merge };

// args are appended to the tool's path as they stand (the caller quotes). The
// tool runs in the C locale, so the device's language is English.
ToolRun runStationTool(const std::string& args, ToolStderr stderrMode = ToolStderr::Drop);
// The same in the given locale (such as "ru_RU.UTF-8").
ToolRun runStationToolIn(const std::string& locale, const std::string& args, ToolStderr stderrMode = ToolStderr::Drop);
// Any command line, through the shell.
ToolRun runCommand(const std::string& commandLine, ToolStderr stderrMode = ToolStderr::Drop);
