// The HTTPS client against a real TLS server on the loopback address.
#include "platform/HttpClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "support/TlsTestServer.h"

namespace {

using platform::HttpClient;
using platform::HttpOptions;
using platform::HttpResponse;

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("station-http-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        trusted = TestCertificate::make(folder.string(), "trusted", "IP:127.0.0.1,DNS:localhost");
        options.caFile = trusted.certFile;
        options.connectTimeoutMs = 2000;
        options.totalTimeoutMs = 1500;
        options.maxResponseBytes = 4096;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Polls as the frame loop does (one poll, then a short pause) until the answer comes; counts the polls.
    std::optional<HttpResponse> await(HttpClient& client, std::function<void(HttpClient::Done)> send,
                                      int* polls = nullptr) {
        std::optional<HttpResponse> out;
        send([&](HttpResponse r) { out = std::move(r); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!out && std::chrono::steady_clock::now() < deadline) {
            client.poll();
            if (polls) ++*polls;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return out;
    }

    std::filesystem::path folder;
    TestCertificate trusted;
    HttpOptions options;
};

TEST_F(HttpClientTest, PostsAndGetsOverTlsAndHandsBackStatusAndBody) {
    TlsTestServer server(trusted);
    server.script("/made", {ScriptedReply::Kind::Answer, 201, R"({"ok":1})"});
    server.script("/broken", {ScriptedReply::Kind::Answer, 500, "no"});
    HttpClient client(options);

    auto posted = await(
        client, [&](auto done) { client.post(server.baseUrl() + "/made", R"({"a":1})", "application/json", done); });
    ASSERT_TRUE(posted);
    EXPECT_FALSE(posted->failed) << posted->error;
    EXPECT_EQ(posted->status, 201);
    EXPECT_EQ(posted->body, R"({"ok":1})");

    auto got = await(
        client, [&](auto done) { client.get(server.baseUrl() + "/broken?x=" + HttpClient::escape("a b&c"), done); });
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->failed) << "an error status is an answer, not a failure";
    EXPECT_EQ(got->status, 500);

    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].body, R"({"a":1})");
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].query.find("x")->second, "a b&c");
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, RefusesACertificateItCannotTrustBeforeAnyRequestIsSent) {
    struct Case {
        const char* name;
        const char* altNames;
        bool inBundle;  // the client's CA bundle holds this certificate
    };
    const Case cases[] = {
        {"signed by no one the client trusts", "IP:127.0.0.1,DNS:localhost", false},
        {"trusted, but made out to another host", "DNS:reports.example.org", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wrong = TestCertificate::make(folder.string(), "wrong", c.altNames);
        TlsTestServer server(wrong);
        HttpOptions o = options;
        if (c.inBundle) o.caFile = wrong.certFile;
        HttpClient client(o);
        auto answer = await(client, [&](auto done) {
            client.post(server.baseUrl() + "/report/count/start", R"({"uid":"secret"})", "application/json", done);
        });
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->failed);
        EXPECT_FALSE(answer->error.empty());
        EXPECT_TRUE(server.requests().empty()) << "no request reached the server's handler";
    }
}

TEST_F(HttpClientTest, ASilentServerNeverHoldsUpAPollAndEndsByTheTimeout) {
    TlsTestServer server(trusted);
    server.script("", {ScriptedReply::Kind::Silent});
    HttpClient client(options);
    std::optional<HttpResponse> answer;
    client.post(server.baseUrl() + "/report/count/start", "{}", "application/json",
                [&](HttpResponse r) { answer = std::move(r); });
    // While the server holds the request, polls keep returning: a poll that
    // waited for the answer would never return before the server lets go.
    int polls = 0;
    double longestPollMs = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer && std::chrono::steady_clock::now() < deadline) {
        const auto t0 = std::chrono::steady_clock::now();
        client.poll();
        longestPollMs = std::max(
            longestPollMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (server.held() > 0 && !answer) ++polls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RecordProperty("longest_poll_ms", std::to_string(longestPollMs));
    ASSERT_TRUE(answer);
    EXPECT_GT(polls, 10) << "polls ran while the server held the request";
    EXPECT_TRUE(answer->failed);
    EXPECT_NE(answer->error.find("imed out"), std::string::npos) << answer->error;
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST_F(HttpClientTest, RefusesAnAnswerPastTheBoundAndStopsReadingIt) {
    struct Case {
        const char* name;
        ScriptedReply::Kind kind;
    };
    const Case cases[] = {
        {"50 MB sent in chunks, no length given", ScriptedReply::Kind::Huge},
        {"50 MB with its length declared", ScriptedReply::Kind::HugeWithLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(trusted);
        ScriptedReply huge;
        huge.kind = c.kind;
        server.script("", huge);
        HttpClient client(options);
        auto answer = await(client, [&](auto done) { client.get(server.baseUrl() + "/analyze/online/param", done); });
        ASSERT_TRUE(answer);
        EXPECT_TRUE(answer->failed);
        EXPECT_NE(answer->error.find("larger than 4096 bytes"), std::string::npos) << answer->error;
        EXPECT_TRUE(answer->body.empty());
        // The transfer stopped near the bound, not after the whole body.
        EXPECT_LT(server.hugeBytesSent(), std::size_t{8} << 20);
    }
}

TEST_F(HttpClientTest, SpeaksHttpsOnly) {
    HttpClient client(options);
    auto answer = await(client, [&](auto done) { client.get("http://127.0.0.1:1/x", done); });
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->failed);
}

}  // namespace

namespace {

TEST_F(HttpClientTest, AtQuitASlowAnswerStillArrivesAndASilentServerIsLeftAfterTheGrace) {
    TlsTestServer server(trusted);
    server.script("/slow", {ScriptedReply::Kind::Answer, 200, "late", 300});
    server.script("/silent", {ScriptedReply::Kind::Silent});
    HttpClient client(options);
    std::optional<HttpResponse> slow;
    bool silentAnswered = false;
    client.get(server.baseUrl() + "/slow", [&](HttpResponse r) { slow = std::move(r); });
    client.get(server.baseUrl() + "/silent", [&](const HttpResponse&) { silentAnswered = true; });
    client.finish(800);
    ASSERT_TRUE(slow);
    EXPECT_EQ(slow->body, "late");
    EXPECT_FALSE(silentAnswered);
    EXPECT_EQ(client.inFlight(), 1u) << "dropped only when the client goes";
}

}  // namespace
