// Rounding of the economy formulas to 2 decimal places, as the game's numbers
// are rounded: on the decimal value of the number (its shortest exact decimal
// text), halves to the even digit or away from zero.
#pragma once

namespace PassengerOrvellan {

enum class Halves { ToEven, AwayFromZero };

// x rounded to 2 decimal places; the result is the double nearest to that
// decimal. Values of 1e15 and more, and non-finite values, come back unchanged.
double RoundTo2(double x, Halves halves = Halves::ToEven);

}  // namespace PassengerOrvellan
