// The report component that talks to the statistics server: the start report
// once per launch and the game-data report every 20 s. The game manager drives
// it; requests run over later frames and the callers never wait.
//
// The reports go through a ReportChannel (ReportChannel.h). Without one (the
// game has no statistics server yet) nothing is sent: PostStart leaves the
// start report not started and not successful, and one log line says so.
#pragma once

#include <memory>
#include <string_view>

#include "services/ReportChannel.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

class NetworkUtil : public Core::Utilities::PersistentSingleton<NetworkUtil> {
public:
    // The component; made on a new scene object "NetWorkUtil" (kept across
    // scene changes) when none exists.
    static NetworkUtil& Instance();

    bool isStarting = false;      // a start report is in flight
    bool isStartSuccess = false;  // a start report got status 200

    // Sends the start report. Its answer ends the attempt: a failed request
    // makes it idle again (the game manager may retry), status 200 a success;
    // any other status leaves it marked as running.
    void PostStart();
    void PostGame(bool isFirstSend);

    void setChannel(std::shared_ptr<ReportChannel> channel) { channel_ = std::move(channel); }
    // Whether reports have anywhere to go.
    bool reportsConfigured() const { return channel_ != nullptr; }

    std::string_view typeName() const override { return "NetworkUtil"; }

private:
    void noteNotConfigured();
    std::shared_ptr<ReportChannel> channel_;
    // Answers that arrive after this component is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool saidNotConfigured_ = false;
};

}  // namespace PassengerOrvellan
