// station text KEY [--lang CODE]: the text of a key in one string table.
#include <iostream>
#include <optional>

#include "Command.h"
#include "content/ContentError.h"
#include "content/TextManager.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace station {
namespace {

using PassengerOrvellan::ContentError;
using PassengerOrvellan::StringTableChoice;
using PassengerOrvellan::TextManager;

// Prints the text stored under one key of one string table. The arguments are checked first, then
// the engine is built, a table is picked by code or by the device's language, and the table is
// read and searched. Text goes to standard output and complaints to standard error, with exit code
// 2 for wrong usage and 1 for a failed read or an absent key. The static Command object at the end
// makes it reachable by name.
std::string knownCodes() {
    std::string out;
    for (std::string_view code : TextManager::kTableCodes) {
        if (!out.empty()) out += ", ";
        out += code;
    }
    return out;
}

int runText(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "text")) return 2;
    std::string code;
    bool error = false;
    const bool hasLang = takeOption(args, "--lang", code, error);
    if (error) return usageError("text", "--lang needs a table code (" + knownCodes() + ")");
    // Options have been cut out of args by now, so what is left must be the key alone: "KEY --lang
    // ru" leaves one element.
    if (args.size() != 1) return usageError("text", "expected one KEY");
    const std::string& key = args[0];

    std::optional<StringTableChoice> choice;
    if (hasLang) {
        choice = TextManager::TableForCode(code);
        if (!choice) return usageError("text", "unknown table code \"" + code + "\" (known: " + knownCodes() + ")");
    }

    engine::Log::setEcho(false);
    engine::Engine engine(toolEngineSettings(common));
    // Asked only once the engine has been constructed with its device settings; a table chosen by
    // --lang is kept.
    if (!choice) choice = TextManager::ChooseTable(engine::Device::systemLanguage());

    TextManager::Table table;
    try {
        table = TextManager::ReadTable(choice->resourceName);
    } catch (const ContentError& e) {
        std::cerr << "station text: " << e.what() << "\n";
        return 1;
    }
    auto it = table.find(key);
    if (it == table.end()) {
        std::cerr << "station text: no key \"" << key << "\" in " << choice->resourceName << "\n";
        return 1;
    }
    std::cout << it->second << "\n";
    return 0;
}

const Command kText{"text", "KEY [--lang CODE] [--assets DIR]",
                    "prints the text of a key from one string table (CODE: en, es, ru, ko, pt-rBR, cn, zh-rTW; "
                    "by default the device's language)",
                    &runText};

}  // namespace
}  // namespace station
