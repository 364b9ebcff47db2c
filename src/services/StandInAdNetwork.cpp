/*
 * Plays the part of a video network as a small state machine moved on by advance(). A load goes
 * from Empty through Loading to Ready, or back to Empty without fill; a shown video goes through
 * Playing, or Failing, back to Empty, and the next load starts at once. The load and the video
 * share one countdown, which works because they never run together.
 */
#include "services/StandInAdNetwork.h"

#include <string>

#include "engine/Log.h"
#include "platform/Settings.h"

namespace PassengerOrvellan {

StandInAdSettings StandInAdSettings::from(const platform::Settings& settings) {
    StandInAdSettings s;
    const double fill = settings.getDouble("ads.fill", s.fill);
    // A NaN fails both comparisons and so also ends in the error branch, with the default kept.
    if (fill >= 0.0 && fill <= 1.0)
        s.fill = fill;
    else
        engine::Log::error("Settings: \"ads.fill\" is " + std::to_string(fill) + ", not 0 to 1; " +
                           std::to_string(s.fill) + " is used");
    const std::string outcome = settings.getString("ads.outcome", "success");
    if (outcome == "success")
        s.outcome = Outcome::Success;
    else if (outcome == "fail")
        s.outcome = Outcome::Fail;
    else if (outcome == "close")
        s.outcome = Outcome::Close;
    else
        engine::Log::error("Settings: \"ads.outcome\" is \"" + outcome +
                           "\", not \"success\", \"fail\" or \"close\"; \"success\" is used");
    // The target serves as the default too: it goes in holding the built-in value and is
    // overwritten only by one in range. For loadSeconds, 10 is taken, while 4000 leaves 3.
    auto seconds = [&](std::string_view key, float& into) {
        const double v = settings.getDouble(key, into);
        if (v >= 0.0 && v <= 3600.0)
            into = static_cast<float>(v);
        else
            engine::Log::error("Settings: \"" + std::string(key) + "\" is " + std::to_string(v) +
                               ", not 0 to 3600 seconds; " + std::to_string(into) + " is used");
    };
    seconds("ads.loadSeconds", s.loadSeconds);
    seconds("ads.videoSeconds", s.videoSeconds);
    return s;
}

void StandInAdNetwork::initialise(std::string_view appKey, AdNetworkListener* listener) {
    engine::Log::info("ad network: started with the application key \"" + std::string(appKey) + "\"");
    listener_ = listener;
    load();
}

void StandInAdNetwork::forget(AdNetworkListener* listener) {
    // A listener that is not the registered one changes nothing, so a late call cannot silence its
    // successor.
    if (listener_ == listener) listener_ = nullptr;
}

void StandInAdNetwork::load() {
    // Makes repeated requests harmless: a running load keeps its countdown, and a ready or playing
    // video is not thrown away.
    if (state_ != State::Empty) return;
    state_ = State::Loading;
    left_ = settings_.loadSeconds;
}

bool StandInAdNetwork::showRewardedVideo() {
    if (state_ != State::Ready) return false;
    if (settings_.outcome == StandInAdSettings::Outcome::Fail) {
        state_ = State::Failing;  // told on the next advance, never inside the call
        return true;
    }
    state_ = State::Playing;
    left_ = settings_.videoSeconds;
    if (listener_) {
        listener_->RewardedVideoAdOpenedEvent();
        listener_->RewardedVideoAdStartedEvent();
    }
    return true;
}

void StandInAdNetwork::advance(float realSeconds) {
    switch (state_) {
        case State::Loading:
            // The pause holds back the load countdown only; a playing video does not consult it.
            if (paused_) return;
            left_ -= realSeconds;
            if (left_ > 0) return;
            // With a fill of 0.25, a draw of 0.1 brings a video and a draw of 0.6 does not.
            if (random_.value01() < settings_.fill) {
                state_ = State::Ready;
                if (listener_) listener_->RewardedVideoAvailabilityChangedEvent(true);
            } else {
                state_ = State::Empty;  // no fill: nothing until the next load
            }
            return;
        case State::Playing:
            left_ -= realSeconds;
            if (left_ <= 0) finish(true);
            return;
        case State::Failing:
            // Emptied before the listener hears of it, because load() acts only on Empty. If the
            // listener asks for a load itself, the call below finds one running and does nothing.
            state_ = State::Empty;
            if (listener_) listener_->RewardedVideoAdShowFailedEvent(509);
            load();
            return;
        case State::Empty:
        case State::Ready:
            return;
    }
}

std::optional<float> StandInAdNetwork::videoSecondsLeft() const {
    if (state_ != State::Playing) return std::nullopt;
    return left_ > 0 ? left_ : 0.0f;
}

void StandInAdNetwork::closeVideo() {
    if (state_ == State::Playing) finish(false);
}

// The reward needs both a video played to its end and the Success outcome; otherwise the listener
// hears only that it closed. With the Close outcome, even a full countdown earns nothing.
void StandInAdNetwork::finish(bool toTheEnd) {
    state_ = State::Empty;
    if (listener_) {
        if (toTheEnd && settings_.outcome == StandInAdSettings::Outcome::Success) {
            listener_->RewardedVideoAdRewardedEvent();
            listener_->RewardedVideoAdEndedEvent();
        }
        listener_->RewardedVideoAdClosedEvent();
    }
    load();  // the next video starts loading at once, as a mediation client does
}

}  // namespace PassengerOrvellan
