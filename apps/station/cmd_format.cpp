// station format AMOUNT / station duration SECONDS: the display of money and durations.
#include <charconv>
#include <iostream>
#include <stdexcept>

#include "Command.h"
#include "economy/BigInteger.h"
#include "economy/Global.h"
#include "engine/Engine.h"

namespace station {
namespace {

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::Global;

// The argument count and the number are checked before anything is printed, so a refused call
// writes nothing to standard output. It needs no engine, and therefore takes no common options,
// unlike runDuration.
int runFormat(const Args& args) {
    if (args.size() != 1) return usageError("format", "expected one AMOUNT");
    auto amount = BigInteger::tryParse(args[0]);
    if (!amount) return usageError("format", "\"" + args[0] + "\" is not a decimal integer");
    std::cout << Global::serializeNumber(*amount) << "\n";
    return 0;
}

// Works on a copy of the arguments because takeCommonOptions removes the options it knows; what is
// left must be exactly one number.
int runDuration(const Args& argsIn) {
    Args args = argsIn;
    CommonOptions common;
    if (!takeCommonOptions(args, common, "duration")) return 2;
    if (args.size() != 1) return usageError("duration", "expected one SECONDS");
    long long seconds = 0;
    const std::string& text = args[0];
    // One rule for the numbers of both commands: an optional sign, then digits.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    // Without this test "+-5" would then be read as -5.
    const bool signAfterPlus = begin != text.data() && begin < text.data() + text.size() && *begin == '-';
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), seconds);
    // begin == end catches text without digits, and the comparison with the end of the text
    // catches a tail: "12s" stops at the "s".
    if (signAfterPlus || ec != std::errc() || end != text.data() + text.size() || begin == end)
        return usageError("duration", "\"" + text + "\" is not a whole number of seconds");
    // The number is read into 64 bits, so 2147483648 parses and is refused here with its own
    // message. One too large even for 64 bits already fails above through ec.
    if (seconds < INT32_MIN || seconds > INT32_MAX)
        return usageError("duration", "\"" + text + "\" is beyond the 32-bit range of a duration");
    engine::Engine engine(toolEngineSettings(common));
    std::cout << Global::TimeFormat(seconds) << "\n"
              << Global::TimeFormatNoWord(seconds) << "\n"
              << Global::TimeFormatColor(seconds, "#FFFFFF") << "\n";
    return 0;
}

const Command kFormat{"format", "AMOUNT", "prints the display text of an amount of money", &runFormat};
const Command kDuration{"duration", "SECONDS [--assets DIR]",
                        "prints the three duration texts: with words, with colons, with coloured numbers",
                        &runDuration};

}  // namespace
}  // namespace station
