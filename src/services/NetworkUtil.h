// The report component that talks to the statistics server: the start report
// once per launch, the game-data report every 20 s, an ad report for every ad
// outcome, a currency report for some diamond gains and spendings, and the ad
// configuration fetched at start-up. The game manager and the loading drive
// it; requests run over later frames and the callers never wait.
//
// When it is created it takes the distribution channel from the native part,
// the installation id from the device (kept under "appInfo_uid") and counts
// the distinct days the game was started ("activeDate", with the day of the
// year of the last counted day in "activeDate_Time").
//
// The reports go through a ReportChannel (ReportChannel.h). Without one (no
// statistics server is configured) nothing is sent: PostStart leaves the start
// report not started and not successful, and one log line says so.
#pragma once

#include <memory>
#include <string_view>

#include "services/ReportChannel.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

class NetworkUtil : public Core::Utilities::PersistentSingleton<NetworkUtil> {
public:
    static constexpr int TYPE_GET = 1;
    static constexpr int TYPE_CONSUMPTION = 2;
    static constexpr int OPT_1 = 1;
    static constexpr int OPT_2 = 2;

    // The component; made on a new scene object "NetWorkUtil" (kept across
    // scene changes) when none exists.
    static NetworkUtil& Instance();

    bool isStarting = false;      // a start report is in flight
    bool isStartSuccess = false;  // a start report got status 200
    int activeDate = 0;           // the active-day counter

    void onCreate() override;

    // Sends the start report. Its answer ends the attempt: a failed request
    // makes it idle again (the game manager may retry), status 200 a success;
    // any other status leaves it marked as running.
    void PostStart();
    void PostGame(bool isFirstSend);
    // The ad report, then the native part is told the ad event; neither in a
    // DEBUG build.
    void PostAD(int loc, int type, int opt, int errorCode, int plf);
    // The currency report (TYPE_GET or TYPE_CONSUMPTION, OPT_1 or OPT_2).
    void PostData(int type, int opt);
    // Fetches the ad configuration; a usable answer sets Config::RATE.
    void PostAdConfig();

    void setChannel(std::shared_ptr<ReportChannel> channel) { channel_ = std::move(channel); }
    // Whether reports have anywhere to go.
    bool reportsConfigured() const { return channel_ != nullptr; }

    // Applies an ad-configuration answer's body; false (RATE unchanged, a log
    // line says why) when it is not an ad configuration.
    static bool applyAdConfig(std::string_view body);
    // The active-day counter after a start on `dayOfYear` (1 to 366), kept in
    // the run's key-value store.
    static int countActiveDay(int dayOfYear);

    std::string_view typeName() const override { return "NetworkUtil"; }

private:
    bool haveChannel();
    std::shared_ptr<ReportChannel> channel_;
    // Answers that arrive after this component is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool saidNotConfigured_ = false;
};

}  // namespace PassengerOrvellan
