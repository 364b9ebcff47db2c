// The game's HTTPS client: requests run over libcurl's multi interface and are
// advanced by poll(), which never waits (the HttpPump component calls it once a
// frame), so a slow or silent server costs no frame. Every transfer checks the
// server's certificate and host name, speaks HTTPS only, follows no redirect,
// gives up after the connect and total timeouts, and refuses a response body
// larger than the bound (the transfer is stopped as soon as it passes it, so a
// huge answer never grows memory past the bound).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace platform {

struct HttpOptions {
    std::string caFile;  // an extra CA bundle to trust; empty: the system's alone
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxResponseBytes = 64 * 1024;
};

struct HttpResponse {
    bool failed = false;  // no answer: refused, timed out, a bad certificate, too large
    std::string error;    // why, when failed
    long status = 0;      // the HTTP status, when answered
    std::string body;     // at most maxResponseBytes
};

class HttpClient {
public:
    using Done = std::function<void(HttpResponse response)>;

    explicit HttpClient(HttpOptions options);
    ~HttpClient();  // transfers still running are dropped; their callbacks are not called
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; `done` is called once, from a later poll().
    void post(const std::string& url, std::string body, std::string_view contentType, Done done);
    void get(const std::string& url, Done done);
    // Moves every transfer on as far as it can without waiting and reports those that ended.
    void poll();
    std::size_t inFlight() const;
    // At quit: lets the transfers under way end, waiting at most `maxMs`
    // (their callbacks run as in poll()); what has not ended then is dropped.
    void finish(long maxMs);
    const HttpOptions& options() const { return options_; }

    // A query value, percent-encoded.
    static std::string escape(std::string_view value);

    struct Transfer;  // one request under way (HttpClient.cpp)

private:
    void start(std::unique_ptr<Transfer> transfer);
    HttpOptions options_;
    void* multi_ = nullptr;  // CURLM
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

// Drives a client from the frame loop: one poll() per frame.
class HttpPump : public engine::Component {
public:
    static constexpr std::string_view kObjectName = "HttpPump";
    void use(std::shared_ptr<HttpClient> client) { client_ = std::move(client); }
    std::string_view typeName() const override { return "HttpPump"; }
    void update() override {
        if (client_) client_->poll();
    }
    // The last reports of a run (a game-data report sent just before quitting) get a moment to arrive.
    void onQuit() override {
        if (client_) client_->finish(kQuitGraceMs);
    }
    static constexpr long kQuitGraceMs = 3000;

private:
    std::shared_ptr<HttpClient> client_;
};

}  // namespace platform
