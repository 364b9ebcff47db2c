// The statistics server's client: the report channel the session installs
// when the settings name a server ("server" section of settings.json). It
// builds every report's body from the game's current values, keys in the
// server's order, and sends it over HTTPS through the platform's client, which
// the frame loop advances (nothing here waits).
//
//   start report        POST /report/count/start   app info (with deviceId)
//   game-data report    POST /report/count/data    app info, user info, the record on the first send
//   ad report           POST /report/count/adv     the ad outcome and the identifiers
//   currency report     POST /report/count/cost    who, type, opt
//   ad configuration    GET  /analyze/online/param?pkg=<productId>&chn=ANDROID&ver=all
//
// The identifiers go to the configured server only (the client follows no
// redirect); the bodies are logged only when the native part says it is a
// debug build.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/ReportChannel.h"

namespace platform {
class HttpClient;
class Settings;
struct HttpOptions;
}  // namespace platform

namespace PassengerOrvellan {

struct ServerSettings {
    std::string baseUrl;    // "https://host[:port][/prefix]", no trailing "/"
    std::string productId;  // "pkg" of every report
    std::string caFile;     // an extra CA bundle; empty: the system's
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxResponseBytes = 65536;

    // The "server" section; none (and one log line why) when no server is set
    // or its address is not an https:// address.
    static std::optional<ServerSettings> from(const platform::Settings& settings);
    platform::HttpOptions httpOptions() const;
};

class ServerReports : public ReportChannel {
public:
    ServerReports(ServerSettings settings, std::shared_ptr<platform::HttpClient> client);

    void sendStart(Answered answered) override;
    void sendGame(bool isFirstSend) override;
    void sendAd(const AdOutcome& outcome) override;
    void sendCost(int type, int opt, Answered answered) override;
    void fetchAdConfig(Answered answered) override;

    // The bodies, as sent.
    void putProduct(nlohmann::ordered_json& o) const;
    nlohmann::ordered_json appInfo(bool withDeviceId) const;
    nlohmann::ordered_json gameInfo(bool isFirstSend) const;
    nlohmann::ordered_json adInfo(const AdOutcome& outcome) const;
    nlohmann::ordered_json costInfo(int type, int opt) const;

private:
    void post(const std::string& path, const nlohmann::ordered_json& body, Answered answered);
    ServerSettings settings_;
    std::shared_ptr<platform::HttpClient> client_;
};

}  // namespace PassengerOrvellan
