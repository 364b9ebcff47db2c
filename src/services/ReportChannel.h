// Where the reports to the statistics server go: the server's client
// implements this (HTTPS requests that run as routines over later frames).
// The report component (NetworkUtil.h) builds on it; with no channel set, the
// game has no statistics server and sends nothing.
#pragma once

#include <functional>
#include <string>

namespace PassengerOrvellan {

class ReportChannel {
public:
    // How a start report ended: the request failed (no answer), or the server
    // answered with an HTTP status.
    struct StartAnswer {
        bool failed = false;
        int status = 0;     // when answered
        std::string error;  // why, when failed
    };
    using StartAnswered = std::function<void(StartAnswer answer)>;

    virtual ~ReportChannel() = default;
    // Sends the start report; calls `answered` once, on this frame or a later one.
    virtual void sendStart(StartAnswered answered) = 0;
    // Sends the game-data report (the first of a run carries the progress record).
    virtual void sendGame(bool isFirstSend) = 0;
};

}  // namespace PassengerOrvellan
