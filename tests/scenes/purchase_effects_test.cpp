// A shop grant in the running station: the purchase sound for a product, and
// the diamonds' burst to the top bar whenever diamonds come with the grant.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "effects/EffectsManager.h"
#include "engine/Log.h"
#include "flow/GameSession.h"
#include "flow/PurchaseConfig.h"
#include "screens/ScreenWidgetKinds.h"
#include "station/StationScene.h"
#include "support/RecordingSoundPlayer.h"

namespace {

using namespace PassengerOrvellan;

// Diamonds flying to the top bar now (a burst shows eight).
int diamondsFlying() {
    int n = 0;
    for (const auto& e : EffectsManager::instance().LiveEffects()) n += e.kind == "Diamond";
    return n;
}

TEST(PurchaseEffects, AProductSoundsAndItsDiamondsFlyToTheTopBar) {
    engine::Log::setEcho(false);
    const auto data = std::filesystem::temp_directory_path() / ("station-shop-fx-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    SessionOptions options;
    options.dataFolder = data.string();
    options.addWidgetKinds = AddScreenWidgetKinds;
    {
        GameSession session(options);
        loadStationScene(session.engine());
        RecordingSoundPlayer sounds;
        RecordingSoundPlayer::Installed installed(sounds);
        session.frame(0.02f);
        struct Case {
            int product;
            bool burst;
        } cases[] = {{0, false}, {8, true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.product);
            sounds.played.clear();
            for (int i = 0; i < 200 && diamondsFlying() > 0; ++i) session.frame(0.02f);
            ASSERT_TRUE(PurchaseConfig::instance()->Buy(c.product));
            for (int i = 0; i < 3; ++i) session.frame(0.02f);
            EXPECT_EQ(sounds.count("Purchase"), 1u);
            EXPECT_EQ(diamondsFlying() > 0, c.burst);
            EXPECT_EQ(sounds.count("GetAward"), c.burst ? 1u : 0u);
        }
        // The first-purchase gift's diamonds fly too, without the purchase sound.
        for (int i = 0; i < 200 && diamondsFlying() > 0; ++i) session.frame(0.02f);
        sounds.played.clear();
        ASSERT_TRUE(PurchaseConfig::instance()->ClaimFirstPack());
        session.frame(0.02f);
        EXPECT_GT(diamondsFlying(), 0);
        EXPECT_EQ(sounds.count("Purchase"), 0u);
        session.quit();
    }
    std::filesystem::remove_all(data);
}

}  // namespace
