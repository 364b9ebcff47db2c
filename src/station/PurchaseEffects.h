// What the player sees and hears of a shop grant (flow/PurchaseConfig's
// ShopGrant message): the purchase sound for a product bought, and the burst
// of diamonds flying to the top bar whenever diamonds come with it (a product,
// the first-purchase gift, a month card's day). One component on its own
// object, made with the station scene.
#pragma once

#include "engine/Component.h"
#include "ui/Messages.h"

namespace PassengerOrvellan {

class PurchaseEffects : public engine::Component {
public:
    static constexpr const char* kObjectName = "PurchaseEffects";

    void onCreate() override;
    void onDestroy() override { subscription_.reset(); }
    std::string_view typeName() const override { return "PurchaseEffects"; }

private:
    ui::Messages::Subscription subscription_;
};

}  // namespace PassengerOrvellan
