/*
 * Puts a locale and the tool's path in front of the arguments and hands the line to the shell,
 * collecting the output until the pipe closes.
 */
#include "support/StationTool.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

ToolRun runStationTool(const std::string& args, ToolStderr stderrMode) {
    // The device's language comes from the locale: English unless a test asks for another.
    return runCommand("LC_ALL=C.UTF-8 " + std::string(STATION_CLI) + " " + args, stderrMode);
}

ToolRun runStationToolIn(const std::string& locale, const std::string& args, ToolStderr stderrMode) {
    return runCommand("LC_ALL=" + locale + " " + std::string(STATION_CLI) + " " + args, stderrMode);
}

ToolRun runCommand(const std::string& commandLine, ToolStderr stderrMode) {
    // The redirection is appended at the end, so in a line of several commands it applies to the
    // last one.
    const std::string command = commandLine + (stderrMode == ToolStderr::Merge ? " 2>&1" : " 2>/dev/null");
    ToolRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    const int status = ::pclose(pipe);
    // A tool ended by a signal has no exit code and gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}
