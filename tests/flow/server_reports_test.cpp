// The game's reports as a statistics server on the loopback address receives
// them: a whole session with the server section set, frames run as the
// headless runner runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "economy/Config.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "progress/GameDataManager.h"
#include "services/NetworkUtil.h"
#include "support/TlsTestServer.h"

namespace PassengerOrvellan {
namespace {

using nlohmann::ordered_json;

// ordered_json keeps the keys in the order of the parsed text, so the result shows the order in
// which the game wrote them.
std::vector<std::string> keysOf(const ordered_json& o) {
    std::vector<std::string> keys;
    for (auto it = o.begin(); it != o.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Compared as a sequence, so the order here matters. The start report has these keys at its top
// level, the game-data report under appInfo.
const std::vector<std::string> kAppInfoKeys = {"pkg",  "chn",       "ver",     "uid",  "dev",  "os", "deviceId",
                                               "imei", "androidId", "sceneId", "oaid", "gaid", "ua", "sig"};

// Each test gets a folder and a certificate for the loopback address. The usual course is to make
// a TlsTestServer, script the replies that matter, call configure() with the server's URL, and
// only then build the GameSession, so that the settings are in place when it starts. Frames then
// run until the server has received what the test waits for.
class ServerReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts on through all tests of the process, so with the process id each test has a
        // folder name of its own.
        static std::atomic<int> counter{0};
        engine::Log::setEcho(false);
        root = std::filesystem::temp_directory_path() /
               ("station-reports-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "data");
        const auto assets = root / "assets";
        std::filesystem::create_directories(assets);
        for (const char* entry : {"config.json", "settings.json", "strings"})
            std::filesystem::create_symlink(std::filesystem::path(STATION_TEST_ASSETS) / entry, assets / entry);
        options.dataFolder = (root / "data").string();
        options.assetsRoot = assets.string();
        // Names both the address and localhost, so the certificate fits a URL written either way.
        certificate = TestCertificate::make(root.string(), "server", "IP:127.0.0.1,DNS:localhost");
        // RATE is shared by the whole process and overwritten when an ad configuration is applied,
        // so its value is kept here and put back in TearDown().
        savedRate = Config::RATE;
    }
    void TearDown() override {
        Config::RATE = savedRate;
        std::filesystem::remove_all(root);
    }

    // The player's settings.json: the server and identifiers the reports carry.
    void configure(const std::string& baseUrl, const std::string& caFile, bool nativeDebug = false) {
        // Call this before building the session. caFile is the certificate the game is to trust,
        // and an empty baseUrl means no server. Most identifiers have a value of their own, so one
        // sent under the wrong key shows up. The library turns a list into an object only if each
        // entry is a pair that begins with a string, so keep that shape when adding entries.
        ordered_json s = {{"server",
                           {{"baseUrl", baseUrl},
                            {"productId", "com.example.station"},
                            {"caFile", caFile},
                            {"connectTimeoutSeconds", 2},
                            {"timeoutSeconds", 2}}},
                          {"native",
                           {{"channel", "testchannel"},
                            {"isDebug", nativeDebug},
                            {"identifiers",
                             {{"gaid", "g-1"},
                              {"imei", "i-1"},
                              {"oaid", "o-1"},
                              {"androidId", "a-1"},
                              {"userAgent", "ua-1"},
                              {"signature", "s-1"}}}}},
                          {"device",
                           {{"uniqueIdentifier", "uid-1"},
                            {"model", "TestPhone"},
                            {"operatingSystem", "TestOS"},
                            {"version", "2.3.4"}}}};
        std::ofstream(root / "data" / "settings.json") << s.dump(2);
    }

    // Frames of the fixed step until `done` holds (the answers come in real time).
    void runUntil(GameSession& session, const std::function<bool()>& done) {
        // The limit is in real time, because the answers travel over a socket and game time says
        // nothing about them. At 0.02 s of game time per pass and a pause of 1 ms, game time can
        // run far ahead of real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            session.frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "not within 20 s";
    }

    std::filesystem::path root;
    SessionOptions options;
    TestCertificate certificate;
    std::string savedRate;
};

TEST_F(ServerReportsTest, EveryReportArrivesWithItsBodyKeyByKeyInOrder) {
    TlsTestServer server(certificate);
    // The video text of this reply is the part the test follows: it must turn up unchanged in
    // Config::RATE.
    server.script(
        "/analyze/online/param",
        {ScriptedReply::Kind::Answer, 200,
         R"({"busCode":0,"busMsg":"ok","param":{"banner":"","check":0,"nativeAds":"","time1":1,"time2":2,"video":"55,35,15"}})"});
    configure(server.baseUrl(), certificate.certFile);
    GameSession session(options);
    // The start report and the ad configuration are separate requests, so the test waits for both
    // and does not count on which is done first.
    runUntil(session, [&] { return !server.requestsTo("/report/count/start").empty() && Config::RATE == "55,35,15"; });

    // The ad configuration: a GET with the product's query, its video rate applied.
    const auto config = server.requestsTo("/analyze/online/param");
    ASSERT_EQ(config.size(), 1u);
    EXPECT_EQ(config[0].method, "GET");
    // The query asks for channel ANDROID and version all, not for the testchannel and 2.3.4 of the
    // settings file that the reports carry.
    EXPECT_EQ(config[0].query, (std::multimap<std::string, std::string>{
                                   {"chn", "ANDROID"}, {"pkg", "com.example.station"}, {"ver", "all"}}));

    const auto start = server.requestsTo("/report/count/start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].method, "POST");
    EXPECT_EQ(start[0].contentType, "application/json");
    const auto app = ordered_json::parse(start[0].body);
    EXPECT_EQ(keysOf(app), kAppInfoKeys);
    // The device's unique identifier goes out twice, as uid and as deviceId, and sceneId is the
    // number 0, not a text.
    EXPECT_EQ(app, ordered_json::parse(R"({"pkg":"com.example.station","chn":"testchannel","ver":"2.3.4","uid":"uid-1",
        "dev":"TestPhone","os":"TestOS","deviceId":"uid-1","imei":"i-1","androidId":"a-1","sceneId":0,"oaid":"o-1",
        "gaid":"g-1","ua":"ua-1","sig":"s-1"})"));
    EXPECT_EQ(engine::KeyValueStore::current().getString("appInfo_uid"), "uid-1");
    // The server sees the request before the game has its answer, so the success has to be waited
    // for separately.
    runUntil(session, [&] { return NetworkUtil::Instance().isStartSuccess; });
    EXPECT_FALSE(NetworkUtil::Instance().isStarting);

    // An ad outcome and a diamond spending.
    NetworkUtil::Instance().PostAD(3, 1, 2, 10000, 7);
    NetworkUtil::Instance().PostData(NetworkUtil::TYPE_CONSUMPTION, NetworkUtil::OPT_1);
    runUntil(session, [&] {
        return !server.requestsTo("/report/count/adv").empty() && !server.requestsTo("/report/count/cost").empty();
    });
    const auto ad = ordered_json::parse(server.requestsTo("/report/count/adv")[0].body);
    EXPECT_EQ(keysOf(ad),
              (std::vector<std::string>{"loc", "type", "opt", "errorCode", "pkg", "chn", "ver", "uid", "dev", "os",
                                        "plf", "codeId", "sceneId", "gaid", "sig", "imei", "androidId", "oaid", "ua"}));
    EXPECT_EQ(ad, ordered_json::parse(R"({"loc":3,"type":1,"opt":2,"errorCode":10000,"pkg":"com.example.station",
        "chn":"testchannel","ver":"2.3.4","uid":"uid-1","dev":"TestPhone","os":"TestOS","plf":7,"codeId":"",
        "sceneId":0,"gaid":"g-1","sig":"s-1","imei":"i-1","androidId":"a-1","oaid":"o-1","ua":"ua-1"})"));
    const auto cost = ordered_json::parse(server.requestsTo("/report/count/cost")[0].body);
    // Comparing the dumped text checks keys, order, values and number types at once.
    // TYPE_CONSUMPTION appears as type 2 and OPT_1 as opt 1.
    EXPECT_EQ(cost.dump(), R"({"pkg":"com.example.station","chn":"testchannel","ver":"2.3.4","uid":"uid-1",)"
                           R"("dev":"TestPhone","os":"TestOS","type":2,"opt":1})");
    session.quit();
}

TEST_F(ServerReportsTest, GameDataGoesAtOnceWithTheRecordThenEveryTwentySecondsOfGameTime) {
    TlsTestServer server(certificate);
    configure(server.baseUrl(), certificate.certFile);
    GameSession session(options);
    // Set before the first frame, since that frame sends the record. The 7 must then appear twice
    // in the first report: as guide in userInfo and as guideStepId in dataInfo.
    GameDataManager::instance().Domain().guideStepId = 7;
    // 41 s of game time: the first frame's report, then those at 20 s and 40 s.
    for (int i = 0; i < 2050; ++i) session.frame(0.02f);
    // Waits for the bodies to arrive and may run more frames meanwhile. The next report would be
    // due at 60 s of game time, 950 frames after the loop above, which leaves room for a count of
    // exactly 3.
    runUntil(session, [&] { return server.requestsTo("/report/count/data").size() >= 3; });
    const auto data = server.requestsTo("/report/count/data");
    ASSERT_EQ(data.size(), 3u);
    const auto first = ordered_json::parse(data[0].body);
    EXPECT_EQ(keysOf(first), (std::vector<std::string>{"appInfo", "userInfo", "dataInfo", "isFirstSend"}));
    // The list of keys is the same as in the start report even though deviceId is empty here: the
    // key is sent with an empty text, not left out.
    EXPECT_EQ(keysOf(first["appInfo"]), kAppInfoKeys);
    EXPECT_EQ(first["appInfo"]["deviceId"], "") << "the game-data report carries no device id";
    EXPECT_EQ(first["userInfo"].dump(), R"({"activeDate":1,"shareNum":0,"shareCount":0,"pass":0,"level":0,"guide":7})");
    EXPECT_TRUE(first["isFirstSend"].get<bool>());
    const auto& record = first["dataInfo"];
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"buildDomains", "facilities", "completedTaskIds", "tasks", "currency",
                                        "propaganda", "doubleEarn", "offLineSecond", "guideStepId", "timeLimited",
                                        "completedNewTaskIds", "newTask", "legendaries"}));
    EXPECT_EQ(keysOf(record["facilities"][0]),
              (std::vector<std::string>{"id", "level_1", "level_2", "level_3", "isLock"}));
    // Compared with the game's own ToString(), so the check does not depend on how much money a
    // new game starts with.
    EXPECT_EQ(record["currency"]["money"], GameDataManager::instance().Domain().currency.money.ToString())
        << "money as its decimal text";
    EXPECT_EQ(record["guideStepId"], 7);
    for (std::size_t i : {1u, 2u}) {
        const auto later = ordered_json::parse(data[i].body);
        EXPECT_FALSE(later["isFirstSend"].get<bool>());
        EXPECT_EQ(later["dataInfo"], ordered_json::object()) << "later reports carry no record";
    }
    session.quit();
}

TEST_F(ServerReportsTest, TheStartReportsStateFollowsTheServersAnswer) {
    struct Case {
        const char* name;
        ScriptedReply reply;
        int expectedRequests;
        bool starting;
        bool success;
    };
    // In the second row an answer did arrive, so the report is not tried again, unlike the refused
    // connections of the certificate test, which lead to five attempts. It is no success either,
    // so isStarting stays true.
    const Case cases[] = {
        {"status 200: a success, no more attempts", {ScriptedReply::Kind::Answer, 200, "{}"}, 1, false, true},
        {"another status: stays running, no more attempts", {ScriptedReply::Kind::Answer, 503, "busy"}, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(certificate);
        server.script("/report/count/start", c.reply);
        configure(server.baseUrl(), certificate.certFile);
        GameSession session(options);
        runUntil(session, [&] { return !server.requestsTo("/report/count/start").empty(); });
        // A request seen by the server does not mean its answer has been handled. These 100 frames
        // take at least 200 ms of real time and 2 s of game time, enough for the answer to come in
        // and for an unwanted second attempt to show.
        for (int i = 0; i < 100; ++i) {
            session.frame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(server.requestsTo("/report/count/start").size(), std::size_t(c.expectedRequests));
        EXPECT_EQ(NetworkUtil::Instance().isStarting, c.starting);
        EXPECT_EQ(NetworkUtil::Instance().isStartSuccess, c.success);
        session.quit();
    }
}

TEST_F(ServerReportsTest, AServerWithACertificateTheGameRefusesHearsNothingAndTheStartIsTriedFiveTimes) {
    // Made for the same address and host name as the fixture's certificate, so the refusal can
    // come only from the game not trusting it, not from a name that does not fit.
    const auto stranger = TestCertificate::make(root.string(), "stranger", "IP:127.0.0.1,DNS:localhost");
    TlsTestServer server(stranger);
    configure(server.baseUrl(), certificate.certFile);  // trusts another certificate
    engine::Log::Capture log;
    GameSession session(options);
    // The count alone could reach 5 while the fifth attempt is still running, so the test also
    // waits for isStarting to fall.
    runUntil(session, [&] { return session.gameManager().postStartNum == 5 && !NetworkUtil::Instance().isStarting; });
    // Another second of game time, in which a sixth attempt would raise the count.
    for (int i = 0; i < 50; ++i) session.frame(0.02f);
    EXPECT_EQ(session.gameManager().postStartNum, 5);
    EXPECT_FALSE(NetworkUtil::Instance().isStartSuccess);
    // The TLS handshake fails before any HTTP data is sent, so the server has no request to record
    // at all.
    EXPECT_TRUE(server.requests().empty()) << "no identifier reached a server the game does not trust";
    EXPECT_TRUE(log.containsError("the start report failed"));
    EXPECT_FALSE(log.contains("uid-1")) << "no identifier is logged outside a debug build";
    session.quit();
}

TEST_F(ServerReportsTest, FramesRunOnWhileTheServerStallsAndTheStartEndsByTheTimeout) {
    TlsTestServer server(certificate);
    // The empty path makes this reply hold for every request, not just for the start report.
    server.script("", {ScriptedReply::Kind::Silent});
    configure(server.baseUrl(), certificate.certFile);
    GameSession session(options);
    runUntil(session, [&] { return server.held() > 0; });
    // Frames go on while the server holds every request: a frame that waited
    // for an answer would never end, since the server answers only when released.
    int framesWhileHeld = 0;
    double longestFrameMs = 0;
    // The 2 s timeouts from configure() are what should end this loop. The frame limit, at least
    // 100 s with the 1 ms pauses, keeps the test from hanging if they do not.
    while (NetworkUtil::Instance().isStarting && framesWhileHeld < 100000) {
        const auto t0 = std::chrono::steady_clock::now();
        session.frame(0.02f);
        longestFrameMs = std::max(
            longestFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++framesWhileHeld;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The longest frame is only recorded, not checked, because it depends on the load of the
    // machine.
    RecordProperty("longest_frame_ms_while_stalled", std::to_string(longestFrameMs));
    // Low on purpose: 50 frames within the 2 s timeout allow 40 ms for each, while a game that
    // waited inside a frame would manage hardly any.
    EXPECT_GT(framesWhileHeld, 50);
    // Shows that the attempt ended on the game's side: the server had neither answered nor let the
    // request go.
    EXPECT_GT(server.held(), 0) << "the server still held the request when the game gave up on it";
    EXPECT_FALSE(NetworkUtil::Instance().isStarting) << "the timeout ended the attempt";
    EXPECT_FALSE(NetworkUtil::Instance().isStartSuccess);
    session.quit();
}

TEST_F(ServerReportsTest, AnAdConfigurationThatIsNotOneLeavesTheRateAsItWas) {
    struct Case {
        const char* name;
        ScriptedReply reply;
    };
    ScriptedReply huge;
    huge.kind = ScriptedReply::Kind::Huge;
    // The error status row carries a well-formed rate, 1,1,1, so a game that ignored the status
    // would apply it and fail the check. In the second row video is a number where a text is
    // expected.
    const Case cases[] = {
        {"not JSON", {ScriptedReply::Kind::Answer, 200, "<html>garbage"}},
        {"video of the wrong type", {ScriptedReply::Kind::Answer, 200, R"({"param":{"video":70}})"}},
        {"no param", {ScriptedReply::Kind::Answer, 200, R"([1,2,3])"}},
        {"an error status", {ScriptedReply::Kind::Answer, 500, R"({"param":{"video":"1,1,1"}})"}},
        {"50 MB", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(certificate);
        server.script("/analyze/online/param", c.reply);
        configure(server.baseUrl(), certificate.certFile);
        // Set before the session starts, so the final check has a known value to compare with,
        // whatever the tests before left in RATE.
        Config::RATE = "70,30,10";
        engine::Log::Capture log;
        GameSession session(options);
        // Each answer but the error status is refused with an error line.
        runUntil(session, [&] {
            // The request reaching the server is too early a sign, as the reply is still to be
            // read; the error line shows that the game has dealt with it.
            return !server.requestsTo("/analyze/online/param").empty() &&
                   (c.reply.status != 200 || log.containsError("ad configuration"));
        });
        for (int i = 0; i < 20; ++i) session.frame(0.02f);
        EXPECT_EQ(Config::RATE, "70,30,10");
        session.quit();
    }
}

TEST_F(ServerReportsTest, BodiesAreLoggedOnlyWhenTheNativePartIsADebugBuild) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug build" : "release build");
        TlsTestServer server(certificate);
        configure(server.baseUrl(), certificate.certFile, debug);
        engine::Log::Capture log;
        GameSession session(options);
        runUntil(session, [&] {
            // Both reports are needed: the start body is searched for in the log below, and the
            // isFirstSend line belongs to the game-data report.
            return !server.requestsTo("/report/count/data").empty() &&
                   !server.requestsTo("/report/count/start").empty();
        });
        // The body is taken from what the server received and looked for in the log as a whole, so
        // one comparison serves both builds: present in debug, absent in release.
        const std::string start = server.requestsTo("/report/count/start").at(0).body;
        EXPECT_EQ(log.contains(start), debug);
        EXPECT_EQ(log.contains("uid-1"), debug) << "identifiers reach the log only in a debug build";
        // Expected in both builds. In the release build it also proves that the capture was
        // working, so the missing identifiers are not merely the result of an empty log.
        EXPECT_TRUE(log.contains("isFirstSend = True"));
        session.quit();
    }
}

TEST_F(ServerReportsTest, WithoutAServerNothingIsSentAndOneLineSaysSo) {
    configure("", "");
    engine::Log::Capture log;
    GameSession session(options);
    // 22 s of game time, past the 20 s mark at which a second game-data report would be due.
    // Together with the PostAD() below this gives a line written for each report the chance to
    // appear more than once.
    for (int i = 0; i < 1100; ++i) session.frame(0.02f);
    NetworkUtil::Instance().PostAD(1, 1, 1, 0, 1);
    EXPECT_FALSE(NetworkUtil::Instance().reportsConfigured());
    int lines = 0;
    // A line that holds both texts still counts once, so the total of 2 means two separate lines.
    for (const auto& line : log.lines())
        if (line.text.find("no statistics server") != std::string::npos ||
            line.text.find("none configured") != std::string::npos)
            ++lines;
    EXPECT_EQ(lines, 2) << "the session's line and the report component's, once each";
    session.quit();
}

}  // namespace
}  // namespace PassengerOrvellan
