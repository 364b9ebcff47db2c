// VendingMachine: a machine in the concourse that fills with coins once a
// minute. Ready (60 s after the last collection, IsReady: the one test for
// its coin icon and for a tap), it shows its coin (GetEffect) and tells the
// analytics once per fill; a tap on it then pays GetOfflineMoney(s) (s drawn
// from 20 up to 30) and its legendary total at once, registers for an
// interstitial, which pays the base once more when it is shown, and the fill
// starts again. A tap while it fills does nothing.
//
// Depends on the progress manager (credits, tasks), the formulas, the ad
// manager (interstitials), the input controller and the effects.
#pragma once

#include <string_view>

#include "camera/PointerInfo.h"
#include "economy/BigInteger.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "services/RewardAdCallBack.h"
#include "ui/Signal.h"

namespace PassengerOrvellan {

class VendingMachine : public engine::Cloneable<VendingMachine>, public InterAdCallBack {
public:
    static constexpr int kBonusSecondsMin = 20;
    static constexpr int kBonusSecondsEnd = 30;  // exclusive
    static constexpr int kLegendaryId = 101;

    engine::ObjectRef GetEffect;  // the coin icon, shown while ready
    int Vending_Id = 0;           // which machine a tap hit
    float _timer = 0.0f;
    bool _isInputInit = false;
    BigInteger earnNum;  // the last base bonus
    bool isSend = false;

    bool IsReady() const;
    // A tap that hit this machine: pays when ready. The money credited at once (0 when filling).
    BigInteger Collect();
    void OnTapped(const PointerActionInfo& pointer);

    // What the player had of this machine this run.
    int Taps() const { return taps_; }
    const BigInteger& Credited() const { return credited_; }

    void VideoStart() override;
    void WatchSuccess() override;
    void VideoClick() override;

    void start() override;
    void update() override;
    void onDestroy() override;
    void Step(float deltaTime);
    std::string_view typeName() const override { return "VendingMachine"; }

private:
    void TryListen();
    ui::Connection tapToken_ = 0;
    bool awaitingAgain_ = false;
    int taps_ = 0;
    BigInteger credited_;
};

}  // namespace PassengerOrvellan
