// The rewarded-video network the advertising manager works with (an ad
// mediation client, outside the game): what the manager tells it and asks
// of it. The interstitials and the native part's ad messages do not come this
// way: those go through the native port (platform/NativePort.h).
//
// NoAdNetwork stands in while the game has none: it is told the pauses and
// does nothing with them.
#pragma once

namespace PassengerOrvellan {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // The application was paused (true) or resumed.
    virtual void setPaused(bool paused) = 0;
};

class NoAdNetwork final : public AdNetwork {
public:
    void setPaused(bool) override {}
};

}  // namespace PassengerOrvellan
