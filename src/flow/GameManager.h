// The component that carries a run of the game: frame rate and stored sound
// settings on the first frame; every frame the cold-start offline check, the
// progress manager's tick, the report schedule and the one frame-rate report;
// the application's pause, resume and quit forwarded to the progress manager;
// and the live counters the traffic and the screens share.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "economy/Periods.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

class GameManager : public Core::Utilities::Singleton<GameManager> {
public:
    int TargetFrameRate = 30;
    bool Paused = false;
    std::map<int, std::vector<int>> facilityQueueDic;
    std::map<int, std::vector<int>> buildQueueDic;
    int CarCount = 0;
    int CarParkCount = 0;
    int CarReadyParkCount = 0;
    int CarJiaYouCount = 0;
    int personCount = 0;
    bool isCashSpeedUp = false;
    bool isApplicationPause = false;
    bool isLoadDone = false;

    // Frame-rate measurement.
    float updateInterval = Periods::kFrameRateWindow;
    float accum = 0.0f;
    int frames = 0;
    float timeLeft = 0.0f;
    float dt = 0.0f;
    bool isUpload = false;

    // Report scheduling.
    float send_timer = 0.0f;
    bool isFirstSend = true;
    int postStartNum = 0;

    void Pause();
    void UnPause();
    void sendEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters);
    void setUserProperties(std::string_view propertiesName, std::string_view value);

    // Rebuilds the queue counters from the configuration.
    void BuildQueueDics();

    std::string_view typeName() const override { return "GameManager"; }
    void onCreate() override;
    void start() override;
    void update() override;
    void onPause(bool paused) override;
    void onQuit() override;

private:
    void MeasureFrameRate();
};

}  // namespace PassengerOrvellan
