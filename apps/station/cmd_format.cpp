// station format AMOUNT / station duration SECONDS: the display of money and durations.
#include <cstdint>
#include <iostream>
#include <stdexcept>

#include "Command.h"
#include "NumberText.h"
#include "economy/BigInteger.h"
#include "economy/Global.h"
#include "engine/Engine.h"

namespace station {
namespace {

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::Global;

// Two small commands that print the game's own display text for a number given on the command
// line. Each checks its argument count, parses the text and reports bad input through usageError
// before printing anything. The amount goes through BigInteger straight to the formatter, while
// the duration command first strips the common options and starts an engine with them.
int runFormat(const Args& args) {
    if (args.size() != 1) return usageError("format", "expected one AMOUNT");
    auto amount = BigInteger::tryParse(args[0]);
    if (!amount) return usageError("format", "\"" + args[0] + "\" is not a decimal integer");
    std::cout << Global::serializeNumber(*amount) << "\n";
    return 0;
}

int runDuration(const Args& argsIn) {
    // A working copy, since takeCommonOptions removes what it recognises and the count below must
    // see just SECONDS.
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "duration")) return 2;
    if (args.size() != 1) return usageError("duration", "expected one SECONDS");
    std::string why;
    // Held to the 32-bit range though the type is 64-bit: 2147483648 is refused, with the reason
    // left in why.
    const auto seconds = parseWhole<std::int64_t>(args[0], INT32_MIN, INT32_MAX, why);
    if (!seconds) return usageError("duration", "\"" + args[0] + "\" " + why + " (a whole number of seconds)");
    engine::Engine engine(toolEngineSettings(common));
    std::cout << Global::TimeFormat(*seconds) << "\n"
              << Global::TimeFormatNoWord(*seconds) << "\n"
              << Global::TimeFormatColor(*seconds, "#FFFFFF") << "\n";
    return 0;
}

const Command kFormat{"format", "AMOUNT", "prints the display text of an amount of money", &runFormat};
const Command kDuration{"duration", "SECONDS [--assets DIR]",
                        "prints the three duration texts: with words, with colons, with coloured numbers",
                        &runDuration};

}  // namespace
}  // namespace station
