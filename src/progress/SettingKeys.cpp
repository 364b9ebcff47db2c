/*
 * Connects the typed setting constants to the engine's key-value store and lists them for tools.
 * Each call asks for the current store again and nothing is cached here, so a read follows
 * whatever store is current. A default is handed back without being written, so reading a setting
 * does not make it set.
 */
#include "progress/SettingKeys.h"

#include <array>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"

namespace PassengerOrvellan {

int IntSetting::get() const { return engine::KeyValueStore::current().getInt(key, defaultValue); }
void IntSetting::set(int value) const { engine::KeyValueStore::current().setInt(key, value); }
bool IntSetting::isSet() const { return engine::KeyValueStore::current().hasKey(key); }

std::string TextSetting::defaultText() const {
    if (defaultIsDeviceId) return engine::Device::profile().deviceUniqueIdentifier;
    return std::string(defaultValue);
}
std::string TextSetting::get() const {
    auto& store = engine::KeyValueStore::current();
    // Asking for the key first keeps a stored empty text apart from a missing one: only the
    // missing one gets the default.
    if (!store.hasKey(key)) return defaultText();
    return store.getString(key);
}
void TextSetting::set(std::string_view value) const { engine::KeyValueStore::current().setString(key, value); }
bool TextSetting::isSet() const { return engine::KeyValueStore::current().hasKey(key); }

namespace SettingKeys {

namespace {
// A new setting must be added here by hand and the size raised with it; a size larger than the
// list would leave null pointers at the end.
constexpr std::array<const IntSetting*, 24> kInts = {
    &soundConfig,
    &musicConfig,
    &_isFirstDoubleAd,
    &activeDate,
    &activeDate_Time,
    &PURCHASE_NO_AD,
    &PURCHASE_SUPER_GATE,
    &PURCHASE_MANAGER,
    &PURCHASE_LIMITED_KILL,
    &PURCHASE_TUHAO,
    &PURCHASE_FIRST,
    &PURCHASE_DIAMOND_BAG,
    &PURCHASE_MONTH_CARD_SUPER,
    &PURCHASE_MONTH_CARD_COMMON,
    &PURCHASE_DISCOUNT_1,
    &PURCHASE_DISCOUNT_2,
    &PURCHASE_RESTORE,
    &PURCHASE_READYFIRST,
    &PURCHASE_CHAOKA,
    &PURCHASE_PUKA,
    &PURCHASE_CHAOKAREADY,
    &PURCHASE_PUKAREADY,
    &PURCHASE_CHAOKACOUNT,
    &PURCHASE_PUKACOUNT,
};
constexpr std::array<const TextSetting*, 5> kTexts = {
    &appInfo_uid, &PURCHASE_CHAOKADATE, &PURCHASE_PUKADATE, &PURCHASE_CHAOKAEND, &PURCHASE_PUKAEND,
};
}  // namespace

// The span views a constant array that lasts for the whole run, so callers may keep it.
std::span<const IntSetting* const> intSettings() { return kInts; }
std::span<const TextSetting* const> textSettings() { return kTexts; }

}  // namespace SettingKeys

}  // namespace PassengerOrvellan
