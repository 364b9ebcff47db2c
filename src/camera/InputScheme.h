// Input schemes: components that turn the input controller's gestures into
// actions. The scheme switcher keeps exactly one of them enabled.
#pragma once

#include "engine/Component.h"

namespace PassengerOrvellan {

class InputScheme : public engine::Component {
public:
    // Whether the scheme wants to take over now.
    virtual bool shouldActivate() const = 0;
    // The scheme the switcher starts with.
    virtual bool isDefault() const = 0;
    // Enables the component if it is disabled; previousScheme may be null.
    virtual void Activate(InputScheme* previousScheme);
    // Disables the component if it is enabled; nextScheme may be null.
    virtual void Deactivate(InputScheme* nextScheme);
};

}  // namespace PassengerOrvellan
