/*
 * Answers each shop grant on the interface's message channel with the purchase sound, the diamond
 * burst, both or neither, as two independent tests decide.
 */
#include "station/PurchaseEffects.h"

#include "effects/AudioManager.h"
#include "effects/EffectsManager.h"
#include "flow/PurchaseConfig.h"
#include "ui/UserInterface.h"

namespace PassengerOrvellan {

// The interface must exist by now: without one this returns and nothing is subscribed.
void PurchaseEffects::onCreate() {
    auto* interface = ui::UserInterface::instance();
    if (!interface) return;
    subscription_ = interface->messages().subscribe<ShopGrant>([](const ShopGrant& grant) {
        if (grant.kind == ShopGrant::Kind::Product) AudioManager::Play(AudioName::Purchase);
        if (grant.diamonds > 0) EffectsManager::instance().SpawnBoomAward(BoomAwardType::Diamond);
    });
}

}  // namespace PassengerOrvellan
