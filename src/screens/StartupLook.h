// How the game stands up on the device it starts on: a screen of 7 inches
// or more across (its pixels' diagonal over its dots per inch) is a tablet,
// held in landscape with the wide logo; a smaller one is a phone, held
// upright with the tall logo; the logo is the Chinese one for the "cn" table.
// A screen whose dots per inch are not known (0, or not a number) is taken
// for a phone, and said so in the log.
#pragma once

#include <string>
#include <string_view>

namespace PassengerOrvellan {

struct StartupLook {
    bool tablet = false;
    bool landscape = false;
    std::string logo;  // "Logo/en", "Logo/cn", "Logo/en_pad" or "Logo/cn_pad"
};

StartupLook ChooseStartupLook(int widthPixels, int heightPixels, float dpi, std::string_view tableCode);

// The look of the running device (engine/Device.h) and text table, with its
// orientation and rotations set on the device profile (setOption).
StartupLook ApplyStartupLook();

}  // namespace PassengerOrvellan
