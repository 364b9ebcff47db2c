// station config check: loads and checks every content table and string table, and
// that the largest save the content allows can be written.
#include <filesystem>
#include <iomanip>
#include <iostream>

#include "Command.h"
#include "content/ContentCheck.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "progress/save/SaveCapacity.h"
#include "tools/SourceKeys.h"

namespace station {
namespace {

using PassengerOrvellan::ContentCheck;
using PassengerOrvellan::ContentReport;

// Prints the tables, then the languages, then the problems; the caller must have added all of its
// problems by now.
void printReport(const ContentReport& report, std::ostream& out) {
    out << "configuration: " << engine::Resources::resolve("config") << "\n";
    for (const auto& t : report.tables) out << "  " << std::left << std::setw(24) << t.name << t.count << "\n";
    out << "string tables:\n";
    for (const auto& l : report.languages) {
        // std::left stays set on the stream and the key count below switches it to right, so each
        // row sets it again; setw lasts for one item.
        out << "  " << std::left << std::setw(8) << l.code;
        if (l.loaded)
            out << std::right << std::setw(6) << l.keys << " keys  " << l.file << "\n";
        else
            out << (l.file.empty() ? "missing" : "damaged: " + l.file) << "\n";
    }
    if (report.ok()) {
        out << "no problems found\n";
        return;
    }
    out << report.problems.size() << (report.problems.size() == 1 ? " problem" : " problems") << " found:\n";
    for (const auto& p : report.problems) out << "  - " << p << "\n";
}

int runConfig(const Args& argsIn) {
    // The option helpers remove what they take, so they work on a copy.
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "config")) return 2;
    std::string source;
    bool error = false;
    takeOption(args, "--source", source, error);
    if (error) return usageError("config", "--source needs the project folder");
    // With the options gone only the subcommand may be left, which lets options stand before or
    // after it.
    if (args.size() != 1 || args[0] != "check") return usageError("config", "expected the subcommand \"check\"");
    if (!source.empty() && !std::filesystem::is_directory(source))
        return usageError("config", "--source \"" + source + "\" is not a folder");

    // Switched off before the engine is built, so that log lines from its start are not echoed
    // among the report's.
    engine::Log::setEcho(false);
    // The engine lives until the function returns, so it is in place both for the check and for
    // the path printReport resolves.
    engine::Engine engine(toolEngineSettings(common));

    // Without --source the list stays empty and the check runs with no keys from the code.
    std::vector<std::string> codeKeys;
    if (!source.empty()) {
        const std::filesystem::path root{source};
        codeKeys = tools::SourceKeys::Scan({root / "src", root / "apps"});
    }
    ContentCheck check;
    // Not const, because the save capacity problems are appended below, before the report is
    // printed and decides the exit code.
    ContentReport report = check.Run(codeKeys);
    // The content must not let a player grow a save the game cannot write.
    if (check.config())
        for (auto& p : Core::Utilities::SaveCapacity::Check(*check.config())) report.problems.push_back(std::move(p));
    printReport(report, std::cout);
    return report.ok() ? 0 : 1;
}

const Command kConfig{"config", "check [--assets DIR] [--source DIR]",
                      "loads and checks the configuration and the seven string tables (with --source, also the "
                      "text keys the code uses); exit 1 when something is wrong",
                      &runConfig};

}  // namespace
}  // namespace station
