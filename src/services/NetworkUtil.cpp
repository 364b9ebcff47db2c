/*
 * Sends the game's reports through an optional channel and turns the answers into start flags, log
 * lines or Config::RATE. Creation first fills in the channel name, the installation id and the
 * active-day count. The sending methods then check for a report channel before using it, and
 * answers come back later through callbacks. Only the start report's callback touches the
 * component, so it alone has to check that the component still exists.
 */
#include "services/NetworkUtil.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "economy/Config.h"
#include "engine/Device.h"
#include "engine/JsonText.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/WallClock.h"
#include "services/NativeBridgeManager.h"

namespace PassengerOrvellan {

namespace {

// Local time decides, so the day changes at local midnight. tm_yday counts from 0, hence the + 1:
// 1 January gives 1, and 31 December of a leap year gives 366.
int todayDayOfYear() {
    const std::time_t now = std::chrono::system_clock::to_time_t(engine::WallClock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
}

}  // namespace

NetworkUtil& NetworkUtil::Instance() {
    if (instanceExists()) return *instance();
    return engine::createObject("NetWorkUtil").addComponent<NetworkUtil>();
}

void NetworkUtil::onCreate() {
    PersistentSingleton<NetworkUtil>::onCreate();
    // A component that did not become the singleton stops here, before it can overwrite the Config
    // values or count the day.
    if (!isInstance()) return;
    Config::Channel = NativeBridgeManager::GetChannel();
    Config::UID = engine::Device::profile().deviceUniqueIdentifier;
    engine::KeyValueStore::current().setString("appInfo_uid", Config::UID);
    activeDate = countActiveDay(todayDayOfYear());
}

// A count of 0 means no day was counted yet. After that only a day differing from the last counted
// one adds to it: with 3 days stored and 45 as the last, a start on day 46 stores 4 and 46, and
// another start on day 46 returns 4 unchanged.
int NetworkUtil::countActiveDay(int dayOfYear) {
    auto& store = engine::KeyValueStore::current();
    int days = store.getInt("activeDate", 0);
    engine::Log::info("day of the year: " + std::to_string(dayOfYear));
    if (days == 0) {
        days = 1;
        store.setInt("activeDate", days);
        store.setInt("activeDate_Time", dayOfYear);
    } else if (store.getInt("activeDate_Time", 0) != dayOfYear) {
        ++days;
        store.setInt("activeDate", days);
        store.setInt("activeDate_Time", dayOfYear);
    }
    return days;
}

bool NetworkUtil::haveChannel() {
    if (channel_) return true;
    if (!saidNotConfigured_) {
        saidNotConfigured_ = true;
        engine::Log::info("NetworkUtil: no statistics server is configured; reports are not sent");
    }
    return false;
}

void NetworkUtil::PostStart() {
    if (!haveChannel()) return;
    isStarting = true;
    // The callback holds a raw this, which may be gone when the answer arrives. The weak pointer
    // expires together with alive_, so it must be tested before any member is touched, and
    // capturing alive_ itself would defeat the test.
    std::weak_ptr<bool> alive = alive_;
    channel_->sendStart([this, alive](const ReportChannel::Answer& answer) {
        if (alive.expired()) return;
        if (answer.failed) {
            engine::Log::error("NetworkUtil: the start report failed: " + answer.error);
            isStarting = false;
        } else if (answer.status == 200) {
            isStarting = false;
            isStartSuccess = true;
        }
    });
}

void NetworkUtil::PostGame(bool isFirstSend) {
    if (!haveChannel()) return;
    engine::Log::info(std::string("isFirstSend = ") + (isFirstSend ? "True" : "False"));
    channel_->sendGame(isFirstSend);
}

void NetworkUtil::PostAD(int loc, int type, int opt, int errorCode, int plf) {
    if (Config::DEBUG) return;
    if (haveChannel()) channel_->sendAd({loc, type, opt, errorCode, plf});
    // The native part hears of every ad outcome, whether or not a server takes the report.
    NativeBridgeManager::facebookbReportAdEvent(type);
}

void NetworkUtil::PostData(int type, int opt) {
    if (!haveChannel()) return;
    channel_->sendCost(type, opt, [](const ReportChannel::Answer& answer) {
        if (answer.failed) {
            engine::Log::error("NetworkUtil: the currency report failed: " + answer.error);
        } else if (answer.status == 200) {
            engine::Log::info("砖石 发送成功:" + answer.body);
        }
    });
}

void NetworkUtil::PostAdConfig() {
    if (!haveChannel()) return;
    // Captures nothing and calls a static method, so this answer can be applied even after the
    // component is gone.
    channel_->fetchAdConfig([](const ReportChannel::Answer& answer) {
        if (answer.failed) {
            engine::Log::error("NetworkUtil: the ad configuration request failed: " + answer.error);
        } else if (answer.status == 200 && !answer.body.empty()) {
            applyAdConfig(answer.body);
        }
    });
}

// RATE is written only after every check has passed. {"param":{"video":"x"}} sets it to "x"; a
// param that is not an object, or a video that is a number, returns false.
bool NetworkUtil::applyAdConfig(std::string_view body) {
    std::string problem;
    const auto value = engine::parseJsonText(body, problem);
    if (!value) {
        engine::Log::error("NetworkUtil: the ad configuration is " + problem + "; RATE stays " + Config::RATE);
        return false;
    }
    // Points into the parsed value, which therefore has to outlive it until the text is copied
    // into RATE.
    const nlohmann::json* video = nullptr;
    if (value->is_object()) {
        if (auto param = value->find("param"); param != value->end() && param->is_object()) {
            if (auto v = param->find("video"); v != param->end() && v->is_string()) video = &*v;
        }
    }
    if (!video) {
        engine::Log::error("NetworkUtil: the ad configuration has no param.video text; RATE stays " + Config::RATE);
        return false;
    }
    Config::RATE = video->get<std::string>();
    engine::Log::info("小强看到你了：" + Config::RATE);
    return true;
}

}  // namespace PassengerOrvellan
