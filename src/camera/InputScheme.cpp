/*
 * Default hand-over between schemes: each call changes the enabled state only when needed and
 * ignores the other scheme.
 */
#include "camera/InputScheme.h"

namespace PassengerOrvellan {

void InputScheme::Activate(InputScheme* previousScheme) {
    (void)previousScheme;
    if (!enabled()) setEnabled(true);
}

void InputScheme::Deactivate(InputScheme* nextScheme) {
    (void)nextScheme;
    if (enabled()) setEnabled(false);
}

}  // namespace PassengerOrvellan
