// Paying a task's award, as the task screen, the new-task badge and the
// time-limited popup do: diamonds for award type 1, money for 0, each with
// its award burst flying to the top bar. An amount the table spells wrongly
// pays nothing and says so in the log (the content checks refuse such a
// table before a player sees it).
#pragma once

#include <string_view>

#include "economy/BigInteger.h"

namespace PassengerOrvellan::screens {

struct Paid {
    BigInteger money;  // what AddMoney credited (the super gate's doubling included)
    int diamonds = 0;
    bool ok = false;
};

// awardNum is the table's decimal text; what names the task in the log line.
Paid PayTaskAward(int awardType, std::string_view awardNum, int multiplier, std::string_view what);

// The award's text on a badge or a row: diamonds as a plain count, money in the game's number format.
std::string AwardText(int awardType, std::string_view awardNum);

}  // namespace PassengerOrvellan::screens
