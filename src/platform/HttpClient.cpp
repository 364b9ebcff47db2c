/*
 * Runs GET and POST requests over one libcurl multi handle and hands each outcome to the caller's
 * callback. post() and get() build a Transfer, and start() applies the shared options, adds it to
 * the multi handle and keeps it in transfers_. Nothing moves until poll() lets libcurl work:
 * collect() gathers the body, then ended transfers are taken out and reported. finish() repeats
 * poll() until transfers_ is empty or its time is up.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "engine/Log.h"

namespace platform {

// libcurl holds raw pointers into this object (request body, header list, error buffer, the object
// itself for collect()), so it must keep one address until its easy handle has left the multi
// handle. The unique_ptr ensures that even when transfers_ grows.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string requestBody;
    std::string responseBody;
    std::size_t limit = 0;
    bool tooLarge = false;
    Done done;
    char error[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<HttpClient::Transfer*>(user);
    const std::size_t bytes = size * count;
    // The bound is inclusive: with a limit of 65536 and 60000 bytes held, a piece of 5536 is kept
    // and one of 5537 ends the transfer.
    if (transfer.responseBody.size() + bytes > transfer.limit) {
        transfer.tooLarge = true;
        return 0;  // stops the transfer with a write error
    }
    transfer.responseBody.append(data, bytes);
    return bytes;
}

void initCurlOnce() {
    // The static runs curl_global_init at first use only. escape() needs it too, as it may be
    // called before a client exists.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : options_(std::move(options)) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Each easy handle leaves the multi handle before ~Transfer cleans it up, and the multi handle
    // goes last, the order libcurl asks for.
    for (auto& t : transfers_) curl_multi_remove_handle(multi, t->easy);
    transfers_.clear();
    curl_multi_cleanup(multi);
}

std::string HttpClient::escape(std::string_view value) {
    initCurlOnce();
    char* out = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    std::string text = out ? out : "";
    curl_free(out);
    return text;
}

void HttpClient::post(const std::string& url, std::string body, std::string_view contentType, Done done) {
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    t->requestBody = std::move(body);
    t->headers = curl_slist_append(nullptr, ("Content-Type: " + std::string(contentType)).c_str());
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
    // CURLOPT_POSTFIELDS keeps the pointer without copying, so the body must already sit in the
    // Transfer and stay unchanged. The explicit size below allows zero bytes in it.
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->requestBody.data());
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
    curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
    t->done = std::move(done);
    start(std::move(t));
}

void HttpClient::get(const std::string& url, Done done) {
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    t->done = std::move(done);
    start(std::move(t));
}

void HttpClient::start(std::unique_ptr<Transfer> t) {
    CURL* easy = t->easy;
    t->limit = options_.maxResponseBytes;
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    // Covers connecting too: with the defaults, a connection made after 4000 ms leaves 11000 ms
    // for the rest.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length past the bound is refused before any of it is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_.push_back(std::move(t));
}

std::size_t HttpClient::inFlight() const { return transfers_.size(); }

void HttpClient::finish(long maxMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (!transfers_.empty()) {
        // Rounded down, so less than 1 ms left ends the loop. With finish(250) and silent servers
        // the waits are about 100, 100 and 50 ms; socket activity ends a wait early.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        int ready = 0;
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(std::min<long long>(left, 100)),
                        &ready);
        poll();
    }
    if (!transfers_.empty())
        engine::Log::error("HTTP: " + std::to_string(transfers_.size()) +
                           " request(s) still under way at quit were dropped");
}

void HttpClient::poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Copied out first, because removing the handle invalidates the message.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(multi, easy);
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->easy == easy; });
        if (it == transfers_.end()) continue;
        // Out of transfers_ before the callback runs, so the callback may start another request.
        // The local pointer keeps the easy handle alive for the status query below.
        std::unique_ptr<Transfer> t = std::move(*it);
        transfers_.erase(it);
        HttpResponse response;
        // Tested first, since a stop by collect() reaches here as a mere write error.
        if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.failed = true;
            response.error = "the answer is larger than " + std::to_string(t->limit) + " bytes; refused";
        } else if (code != CURLE_OK) {
            response.failed = true;
            response.error = t->error[0] ? std::string(t->error) : std::string(curl_easy_strerror(code));
        } else {
            // Any HTTP status counts as an answer: a 404 arrives with failed false and status 404.
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = status;
            response.body = std::move(t->responseBody);
        }
        if (t->done) t->done(std::move(response));
    }
}

}  // namespace platform
