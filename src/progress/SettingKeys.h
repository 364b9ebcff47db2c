// The settings the game keeps in the engine's persistent key-value store, one
// named constant per key with its type and default. The progress record never
// goes there, and these never go into the save file.
//
//   if (SettingKeys::soundConfig.get() == 0) ...;   SettingKeys::PURCHASE_NO_AD.set(1);
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace PassengerOrvellan {

struct IntSetting {
    std::string_view key;
    int defaultValue;

    int get() const;
    void set(int value) const;
    bool isSet() const;
};

struct TextSetting {
    std::string_view key;
    std::string_view defaultValue;
    bool defaultIsDeviceId = false;  // the default is the device's unique identifier

    std::string get() const;
    void set(std::string_view value) const;
    bool isSet() const;
    std::string defaultText() const;
};

namespace SettingKeys {

inline constexpr IntSetting soundConfig{"soundConfig", 1};
inline constexpr IntSetting musicConfig{"musicConfig", 1};
inline constexpr IntSetting _isFirstDoubleAd{"_isFirstDoubleAd", 0};
inline constexpr TextSetting appInfo_uid{"appInfo_uid", {}, true};
inline constexpr IntSetting activeDate{"activeDate", 0};
inline constexpr IntSetting activeDate_Time{"activeDate_Time", 0};

inline constexpr IntSetting PURCHASE_NO_AD{"PURCHASE_NO_AD", 0};
inline constexpr IntSetting PURCHASE_SUPER_GATE{"PURCHASE_SUPER_GATE", 0};
inline constexpr IntSetting PURCHASE_MANAGER{"PURCHASE_MANAGER", 0};
inline constexpr IntSetting PURCHASE_LIMITED_KILL{"PURCHASE_LIMITED_KILL", 0};
inline constexpr IntSetting PURCHASE_TUHAO{"PURCHASE_TUHAO", 0};
inline constexpr IntSetting PURCHASE_FIRST{"PURCHASE_FIRST", 0};
inline constexpr IntSetting PURCHASE_DIAMOND_BAG{"PURCHASE_DIAMOND_BAG", 0};
inline constexpr IntSetting PURCHASE_MONTH_CARD_SUPER{"PURCHASE_MONTH_CARD_SUPER", 0};
inline constexpr IntSetting PURCHASE_MONTH_CARD_COMMON{"PURCHASE_MONTH_CARD_COMMON", 0};
inline constexpr IntSetting PURCHASE_DISCOUNT_1{"PURCHASE_DISCOUNT_1", 0};
inline constexpr IntSetting PURCHASE_DISCOUNT_2{"PURCHASE_DISCOUNT_2", 0};
inline constexpr IntSetting PURCHASE_RESTORE{"PURCHASE_RESTORE", 0};
inline constexpr IntSetting PURCHASE_READYFIRST{"PURCHASE_READYFIRST", 0};
inline constexpr IntSetting PURCHASE_CHAOKA{"PURCHASE_CHAOKA", 0};
inline constexpr IntSetting PURCHASE_PUKA{"PURCHASE_PUKA", 0};
inline constexpr IntSetting PURCHASE_CHAOKAREADY{"PURCHASE_CHAOKAREADY", 0};
inline constexpr IntSetting PURCHASE_PUKAREADY{"PURCHASE_PUKAREADY", 0};
inline constexpr IntSetting PURCHASE_CHAOKACOUNT{"PURCHASE_CHAOKACOUNT", 0};
inline constexpr IntSetting PURCHASE_PUKACOUNT{"PURCHASE_PUKACOUNT", 0};
inline constexpr TextSetting PURCHASE_CHAOKADATE{"PURCHASE_CHAOKADATE", {}};
inline constexpr TextSetting PURCHASE_PUKADATE{"PURCHASE_PUKADATE", {}};
inline constexpr TextSetting PURCHASE_CHAOKAEND{"PURCHASE_CHAOKAEND", {}};
inline constexpr TextSetting PURCHASE_PUKAEND{"PURCHASE_PUKAEND", {}};

// The value the month-card dates are reset to.
inline constexpr std::string_view DateResetValue = "1970-1-1";

// Every key of the catalogue, for tools and checks.
std::span<const IntSetting* const> intSettings();
std::span<const TextSetting* const> textSettings();

}  // namespace SettingKeys

}  // namespace PassengerOrvellan
