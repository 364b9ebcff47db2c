// The device profile of a desktop run, from the "device" section of the
// settings, with what the settings leave empty taken from the machine.
#pragma once

#include "engine/Device.h"

namespace platform {
class Settings;
}

namespace PassengerOrvellan {

engine::DeviceProfile deviceProfileFrom(const platform::Settings& settings);
// The language of a locale text such as "pt_BR.UTF-8" or "zh_TW"; Unknown when none.
engine::SystemLanguage languageOfLocale(std::string_view locale);

}  // namespace PassengerOrvellan
