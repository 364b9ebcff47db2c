#include "flow/ServerReports.h"

#include "economy/Config.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "platform/HttpClient.h"
#include "platform/Settings.h"
#include "progress/GameDataJson.h"
#include "progress/GameDataManager.h"
#include "services/NativeBridgeManager.h"
#include "services/NetworkUtil.h"

namespace PassengerOrvellan {

using nlohmann::ordered_json;

std::optional<ServerSettings> ServerSettings::from(const platform::Settings& settings) {
    ServerSettings s;
    s.baseUrl = settings.getString("server.baseUrl", "");
    if (s.baseUrl.empty()) {
        engine::Log::info("Statistics server: none configured (server.baseUrl is empty); no reports are sent");
        return std::nullopt;
    }
    if (s.baseUrl.rfind("https://", 0) != 0) {
        engine::Log::error("Statistics server: server.baseUrl must be an https:// address; no reports are sent");
        return std::nullopt;
    }
    while (!s.baseUrl.empty() && s.baseUrl.back() == '/') s.baseUrl.pop_back();
    s.productId = settings.getString("server.productId", "");
    s.caFile = settings.getString("server.caFile", "");
    const auto positive = [&](std::string_view key, std::int64_t fallback) {
        const std::int64_t v = settings.getInt(key, fallback);
        if (v > 0) return v;
        engine::Log::error("Statistics server: " + std::string(key) + " must be above 0; " + std::to_string(fallback) +
                           " is used");
        return fallback;
    };
    s.connectTimeoutMs = static_cast<long>(positive("server.connectTimeoutSeconds", 5) * 1000);
    s.totalTimeoutMs = static_cast<long>(positive("server.timeoutSeconds", 15) * 1000);
    s.maxResponseBytes = static_cast<long>(positive("server.maxResponseBytes", 65536));
    return s;
}

platform::HttpOptions ServerSettings::httpOptions() const {
    platform::HttpOptions o;
    o.caFile = caFile;
    o.connectTimeoutMs = connectTimeoutMs;
    o.totalTimeoutMs = totalTimeoutMs;
    o.maxResponseBytes = static_cast<std::size_t>(maxResponseBytes);
    return o;
}

ServerReports::ServerReports(ServerSettings settings, std::shared_ptr<platform::HttpClient> client)
    : settings_(std::move(settings)), client_(std::move(client)) {}

// The product and device keys every report opens with, in the server's order.
void ServerReports::putProduct(ordered_json& o) const {
    const auto& device = engine::Device::profile();
    o["pkg"] = settings_.productId;
    o["chn"] = Config::Channel;
    o["ver"] = device.version;
    o["uid"] = Config::UID;
    o["dev"] = device.deviceModel;
    o["os"] = device.operatingSystem;
}

ordered_json ServerReports::appInfo(bool withDeviceId) const {
    const auto& device = engine::Device::profile();
    ordered_json o = ordered_json::object();
    putProduct(o);
    o["deviceId"] = withDeviceId ? device.deviceUniqueIdentifier : std::string();
    o["imei"] = NativeBridgeManager::GetImei();
    o["androidId"] = NativeBridgeManager::GetAndroidID();
    o["sceneId"] = 0;
    o["oaid"] = NativeBridgeManager::GetOaid();
    o["gaid"] = NativeBridgeManager::GetGAID();
    o["ua"] = NativeBridgeManager::getUA();
    o["sig"] = NativeBridgeManager::GetSign();
    return o;
}

ordered_json ServerReports::gameInfo(bool isFirstSend) const {
    const auto& record = GameDataManager::instance().Domain();
    ordered_json o = ordered_json::object();
    o["appInfo"] = appInfo(false);
    o["userInfo"] = ordered_json{{"activeDate", NetworkUtil::Instance().activeDate},
                                 {"shareNum", 0},
                                 {"shareCount", 0},
                                 {"pass", 0},
                                 {"level", 0},
                                 {"guide", record.guideStepId}};
    // Later reports carry no record: an empty object stands in its place.
    o["dataInfo"] = isFirstSend ? Core::Utilities::toJson(record) : ordered_json::object();
    o["isFirstSend"] = isFirstSend;
    return o;
}

ordered_json ServerReports::adInfo(const AdOutcome& a) const {
    ordered_json o = ordered_json::object();
    o["loc"] = a.loc;
    o["type"] = a.type;
    o["opt"] = a.opt;
    o["errorCode"] = a.errorCode;
    putProduct(o);
    o["plf"] = a.plf;
    o["codeId"] = "";
    o["sceneId"] = 0;
    o["gaid"] = NativeBridgeManager::GetGAID();
    o["sig"] = NativeBridgeManager::GetSign();
    o["imei"] = NativeBridgeManager::GetImei();
    o["androidId"] = NativeBridgeManager::GetAndroidID();
    o["oaid"] = NativeBridgeManager::GetOaid();
    o["ua"] = NativeBridgeManager::getUA();
    return o;
}

ordered_json ServerReports::costInfo(int type, int opt) const {
    ordered_json o = ordered_json::object();
    putProduct(o);
    o["type"] = type;
    o["opt"] = opt;
    return o;
}

void ServerReports::post(const std::string& path, const ordered_json& body, Answered answered) {
    // Texts the native part gave that are not UTF-8 are written with a replacement mark, never refused.
    std::string text = body.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    if (NativeBridgeManager::IsDebug()) engine::Log::info(path + " " + text);
    client_->post(settings_.baseUrl + path, std::move(text), "application/json",
                  [answered = std::move(answered), path](platform::HttpResponse r) {
                      if (!answered) {
                          if (r.failed) engine::Log::error("Statistics server: " + path + " failed: " + r.error);
                          return;
                      }
                      answered(Answer{r.failed, static_cast<int>(r.status), r.error, std::move(r.body)});
                  });
}

void ServerReports::sendStart(Answered answered) { post("/report/count/start", appInfo(true), std::move(answered)); }

void ServerReports::sendGame(bool isFirstSend) { post("/report/count/data", gameInfo(isFirstSend), nullptr); }

void ServerReports::sendAd(const AdOutcome& outcome) { post("/report/count/adv", adInfo(outcome), nullptr); }

void ServerReports::sendCost(int type, int opt, Answered answered) {
    post("/report/count/cost", costInfo(type, opt), std::move(answered));
}

void ServerReports::fetchAdConfig(Answered answered) {
    const std::string url = settings_.baseUrl +
                            "/analyze/online/param?pkg=" + platform::HttpClient::escape(settings_.productId) +
                            "&chn=ANDROID&ver=all";
    client_->get(url, [answered = std::move(answered)](platform::HttpResponse r) {
        answered(Answer{r.failed, static_cast<int>(r.status), r.error, std::move(r.body)});
    });
}

}  // namespace PassengerOrvellan
