// The two loading screens on the shipped game: the device's look (phone or
// tablet, the Chinese logo for "cn"), the first scene's bar climbing a percent
// a frame and held at 90 until the station scene stands, the second screen
// finishing to 100 in half a second and only then letting the game start; a
// missing station scene is an error that names it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/SceneError.h"
#include "flow/GameManager.h"
#include "flow/GameSession.h"
#include "platform/DesktopNative.h"
#include "screens/LoadView.h"
#include "screens/ScreenWidgetKinds.h"
#include "screens/StartupLook.h"
#include "ui/ProgressIndicator.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace {

using namespace PassengerOrvellan;
namespace fs = std::filesystem;

// Size in inches is the pixel diagonal over the dpi: 1080x1920 at 400 gives about 2203 / 400 =
// 5.5, and 1536x2048 at 264 gives 2560 / 264 = 9.7. The zero, negative and NaN rows cover a dpi
// that can't be divided by, where even the tablet's pixel count must give a phone.
TEST(StartupLook, TheScreenSizeAndDpiChooseTheDeviceAndTheTableTheLogo) {
    const struct {
        int w, h;
        float dpi;
        const char* table;
        bool tablet, landscape;
        const char* logo;
    } cases[] = {
        {1080, 1920, 400, "en", false, false, "Logo/en"},    // 5.5 inches
        {1536, 2048, 264, "en", true, true, "Logo/en_pad"},  // 9.7 inches
        {1536, 2048, 264, "cn", true, true, "Logo/cn_pad"},
        {1080, 1920, 400, "cn", false, false, "Logo/cn"},
        {1080, 1920, 400, "zh-rTW", false, false, "Logo/en"},  // only the simplified table has the Chinese logo
        {1080, 1920, 0, "en", false, false, "Logo/en"},        // not known: a phone, upright
        {1536, 2048, -5, "cn", false, false, "Logo/cn"},
        {1536, 2048, std::numeric_limits<float>::quiet_NaN(), "en", false, false, "Logo/en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.dpi) + " " + c.table);
        const StartupLook look = ChooseStartupLook(c.w, c.h, c.dpi, c.table);
        EXPECT_EQ(look.tablet, c.tablet);
        EXPECT_EQ(look.landscape, c.landscape);
        EXPECT_EQ(look.logo, c.logo);
    }
}

// Each test works in a temp folder named after the process id, so test processes running side by
// side don't share saved data.
class LoadingScreens : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("loading-" + std::to_string(::getpid()));
        // A crashed run with the same process id may have left files here, and the tests need a
        // fresh start.
        fs::remove_all(data);
    }
    // Runs after the test body has returned, so the body's local session is already destroyed when
    // its folder goes.
    void TearDown() override { fs::remove_all(data); }
    std::unique_ptr<GameSession> start(const std::string& assets = STATION_TEST_ASSETS) {
        SessionOptions options;
        // A subfolder, so that a test can put its own assets beside the saved data.
        options.dataFolder = (data / "data").string();
        options.assetsRoot = assets;
        options.addWidgetKinds = AddScreenWidgetKinds;
        options.fixedStep = 1.0f / 30.0f;
        options.native = std::make_shared<platform::DesktopNativePart>(platform::NativeStorage::Memory);
        return std::make_unique<GameSession>(options);
    }
    // Looks the bar up afresh on each call, since the scenes change between frames; null when the
    // canvas, the screen or the component isn't there.
    static ui::ProgressIndicator* bar(const char* screen) {
        engine::SceneObject* canvas = engine::findObject("LoadingCanvas");
        engine::SceneObject* o = canvas ? canvas->findChild(std::string(screen) + "/Bar") : nullptr;
        return o ? o->getComponent<ui::ProgressIndicator>() : nullptr;
    }
    fs::path data;
};

TEST_F(LoadingScreens, TheBarClimbsAPercentAFrameHoldsAt90ThenFinishesAndTheGameStarts) {
    auto session = start();
    LoadView::OpenFirstScene(session->engine());
    ASSERT_NE(bar("Loading/LoadView"), nullptr);
    // Below any bar value, so the first frame passes the never-falls check.
    float last = -1;
    int frames = 0;
    // The station's AgentManager appearing marks the scene change; the cap of 200 frames ends the
    // loop if it never comes.
    while (!engine::findObject("AgentManager") && frames < 200) {
        session->frame(1.0f / 30.0f);
        ++frames;
        // Also read on the frame that brings the station in, so the loading canvas has to outlive
        // the first scene.
        const float shown = bar("Loading/LoadView")->value();
        // The exact value is checked only while the station is absent: frame 37 must show 0.37.
        if (!engine::findObject("AgentManager")) {
            EXPECT_NEAR(shown, 0.01f * static_cast<float>(frames), 1e-4f) << "a percent a frame, frame " << frames;
            EXPECT_LE(shown, 0.9f + 1e-4f) << "never past 90 before the station stands";
        }
        EXPECT_GE(shown, last);
        last = shown;
        EXPECT_FALSE(session->gameManager().isLoadDone) << "frame " << frames;
    }
    EXPECT_EQ(frames, 90) << "the station scene comes in when the bar reaches 90";
    EXPECT_EQ(engine::findObject("LoadingGround"), nullptr) << "the first scene is gone";
    // Half a second of game time from 90 to 100, then the game starts.
    int finishing = 0;
    while (!session->gameManager().isLoadDone && finishing < 100) {
        session->frame(1.0f / 30.0f);
        ++finishing;
    }
    // Half a second at 30 frames a second is 15 frames, with one either way for rounding.
    EXPECT_NEAR(finishing, 15, 1);
    EXPECT_FLOAT_EQ(bar("LoadingDone/LoadDoneView")->value(), 1.0f);
    session->quit();
}

TEST_F(LoadingScreens, AMissingStationSceneIsAnErrorNamingIt) {
    const fs::path assets = data / "assets";
    fs::create_directories(assets);
    // The scene is removed from a copy, which leaves the shared assets whole for other tests.
    for (const auto& part : fs::directory_iterator(STATION_TEST_ASSETS))
        fs::copy(part.path(), assets / part.path().filename(), fs::copy_options::recursive);
    fs::remove(assets / "scenes" / "GameScene.json");
    auto session = start(assets.string());
    try {
        // No frame has run yet, so the error must come from opening the first scene, not from a
        // bar stuck at 90.
        LoadView::OpenFirstScene(session->engine());
        FAIL() << "no error";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("GameScene"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(session->gameManager().isLoadDone);
}

}  // namespace
