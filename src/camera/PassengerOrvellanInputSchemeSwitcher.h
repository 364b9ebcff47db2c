// The station's scheme switcher: as the plain one, and with no input
// controller in the scene the chosen scheme is switched off again.
#pragma once

#include "camera/InputSchemeSwitcher.h"

namespace PassengerOrvellan {

class PassengerOrvellanInputSchemeSwitcher : public InputSchemeSwitcher {
public:
    std::string_view typeName() const override { return "PassengerOrvellanInputSchemeSwitcher"; }
    void start() override;
};

}  // namespace PassengerOrvellan
