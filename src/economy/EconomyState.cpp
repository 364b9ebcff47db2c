/*
 * Hands the formulas the shared current view, checking for null first so that a missing one
 * throws.
 */
#include "economy/EconomyState.h"

#include <stdexcept>

namespace PassengerOrvellan {

const EconomyState& EconomyState::current() {
    if (!current_)
        throw std::logic_error("the economy formulas have no progress to read: create the progress manager first");
    return *current_;
}

}  // namespace PassengerOrvellan
