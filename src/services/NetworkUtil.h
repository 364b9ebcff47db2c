// The report component that talks to the statistics server: the start report
// once per launch and the game-data report every 20 s. The game manager drives
// it; requests run over later frames and the callers never wait.
//
// Until the server reports exist, a report is handed to `sender` (none by
// default: nothing is sent and a start report counts as failed).
#pragma once

#include <functional>
#include <string_view>

#include "util/Singleton.h"

namespace PassengerOrvellan {

class NetworkUtil : public Core::Utilities::PersistentSingleton<NetworkUtil> {
public:
    enum class Report { Start, Game };
    // Answers whether the report reached the server (status 200).
    using Sender = std::function<bool(Report report, bool isFirstSend)>;

    // The component; made on a new scene object "NetWorkUtil" (kept across
    // scene changes) when none exists.
    static NetworkUtil& Instance();

    bool isStarting = false;      // a start report is in flight
    bool isStartSuccess = false;  // a start report got status 200

    void PostStart();
    void PostGame(bool isFirstSend);

    void setSender(Sender sender) { sender_ = std::move(sender); }
    int startReportsPosted() const { return startPosts_; }
    int gameReportsPosted() const { return gamePosts_; }

    std::string_view typeName() const override { return "NetworkUtil"; }

private:
    Sender sender_;
    int startPosts_ = 0;
    int gamePosts_ = 0;
};

}  // namespace PassengerOrvellan
