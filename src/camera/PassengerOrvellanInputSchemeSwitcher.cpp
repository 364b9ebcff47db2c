/*
 * The base start must run first, since it chooses the current scheme that is disabled here without
 * a controller.
 */
#include "camera/PassengerOrvellanInputSchemeSwitcher.h"

#include "camera/InputController.h"

namespace PassengerOrvellan {

void PassengerOrvellanInputSchemeSwitcher::start() {
    InputSchemeSwitcher::start();
    if (!InputController::instanceExists())
        if (InputScheme* current = m_CurrentScheme.get()) current->Deactivate(nullptr);
}

}  // namespace PassengerOrvellan
