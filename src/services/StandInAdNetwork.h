// Our rewarded-video network: a stand-in for a mediation client, driven by the
// settings' "ads" section (assets/settings.json says what each key does).
//
//   fill          the chance, 0 to 1, that a load brings a video
//   outcome       how a shown video ends: "success" (watched, rewarded),
//                 "fail" (it cannot be shown), "close" (closed before its end)
//   loadSeconds   how long a load takes
//   videoSeconds  how long a video plays
//
// A load starts at initialise(), after each video and when the manager asks
// (its reload timer); a load without fill leaves no video until the next
// load. While a video plays the desktop shows it as a sponsor screen with a
// countdown and a close button (closeVideo(): closed before its end, no
// reward); when it plays to its end, the outcome decides.
#pragma once

#include <string>

#include "engine/Random.h"
#include "services/AdNetwork.h"

namespace platform {
class Settings;
}

namespace PassengerOrvellan {

struct StandInAdSettings {
    enum class Outcome { Success, Fail, Close };
    double fill = 1.0;
    Outcome outcome = Outcome::Success;
    float loadSeconds = 3.0f;
    float videoSeconds = 5.0f;

    // The "ads" section; a value out of range or of an unknown kind is said in
    // an error line and the default is kept.
    static StandInAdSettings from(const platform::Settings& settings);
};

class StandInAdNetwork final : public AdNetwork {
public:
    explicit StandInAdNetwork(StandInAdSettings settings) : settings_(settings) {}

    void initialise(std::string_view appKey, AdNetworkListener* listener) override;
    void forget(AdNetworkListener* listener) override;
    void setPaused(bool paused) override { paused_ = paused; }
    void load() override;
    bool rewardedVideoReady() const override { return state_ == State::Ready; }
    bool showRewardedVideo() override;
    void advance(float realSeconds) override;
    std::optional<float> videoSecondsLeft() const override;
    void closeVideo() override;

    const StandInAdSettings& settings() const { return settings_; }

private:
    enum class State { Empty, Loading, Ready, Playing, Failing };
    void finish(bool toTheEnd);

    StandInAdSettings settings_;
    AdNetworkListener* listener_ = nullptr;
    State state_ = State::Empty;
    float left_ = 0;  // seconds left of the load or the video
    bool paused_ = false;
    // Its own draws: the network's fill never moves the station's random sequence.
    engine::Random random_{0xAD5EEDu};
};

}  // namespace PassengerOrvellan
