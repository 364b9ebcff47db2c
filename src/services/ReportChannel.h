// Where the reports to the statistics server go: the server's client
// implements this (HTTPS requests that run as routines over later frames) and
// builds each report's body from the game's current values. The report
// component (NetworkUtil.h) builds on it; with no channel set, the game has no
// statistics server and sends nothing.
#pragma once

#include <functional>
#include <string>

namespace PassengerOrvellan {

class ReportChannel {
public:
    // How a request ended: it failed (no answer), or the server answered with
    // an HTTP status and a body.
    struct Answer {
        bool failed = false;
        int status = 0;     // when answered
        std::string error;  // why, when failed
        std::string body;   // when answered (bounded by the client)
    };
    using Answered = std::function<void(Answer answer)>;
    using StartAnswer = Answer;
    using StartAnswered = Answered;

    // An ad outcome as the advertising manager reports it.
    struct AdOutcome {
        int loc = 0;        // the ad position
        int type = 0;       // 1 a rewarded video, 4 an interstitial
        int opt = 0;        // 1 a success, else the manager's outcome code
        int errorCode = 0;  // 0 or 10000
        int plf = 0;        // the platform code
    };

    virtual ~ReportChannel() = default;
    // Each call sends one request; `answered` is called once, on a later frame.
    virtual void sendStart(Answered answered) = 0;
    // The game-data report (the first of a run carries the progress record); its answer is ignored.
    virtual void sendGame(bool isFirstSend) = 0;
    // The ad report; its answer is ignored.
    virtual void sendAd(const AdOutcome& outcome) = 0;
    // The currency report: diamonds gained (type 1) or spent (type 2) through `opt`.
    virtual void sendCost(int type, int opt, Answered answered) = 0;
    // The ad configuration request.
    virtual void fetchAdConfig(Answered answered) = 0;
};

}  // namespace PassengerOrvellan
