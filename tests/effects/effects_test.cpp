// The effects layer on a small fixture: a main camera at the origin looking
// along +z over a 200 x 100 screen (at depth 10 the view spans x -20..20 and
// y -10..10), the shipped effects table, a recording sound player.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "effects/AudioManager.h"
#include "effects/AwardBar.h"
#include "effects/BoomAward.h"
#include "effects/EffectsManager.h"
#include "effects/EffectsTable.h"
#include "effects/ParticleText.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "support/GameTestEnv.h"
#include "support/RecordingSoundPlayer.h"
#include "ui/Button.h"
#include "ui/UserInterface.h"

namespace {

using namespace PassengerOrvellan;

// Length of one simulated frame in seconds, so fifty frames make a second and every wait below
// falls on a multiple of 0.02 s.
constexpr float kStep = 0.02f;

class Effects : public GameTestEnv {
protected:
    // The screen size goes into settings before the base set-up runs, and scene objects are
    // created only after it. The music source is set up and playing before ConfigureEffects
    // receives it.
    void SetUp() override {
        settings.device.screenWidth = 200;
        settings.device.screenHeight = 100;
        GameTestEnv::SetUp();
        auto& cameraObject = engine::createObject("Main Camera");
        cameraObject.setTag("MainCamera");
        cameraObject.addComponent<engine::Camera>().fieldOfView = 90.0f;
        music = &engine::createObject("GameManager").addComponent<engine::AudioSource>();
        music->clip = "StationMusic";
        music->loop = true;
        music->play();
        ui::SoundManager::instance().setPlayer(&sounds);
        ConfigureEffects(STATION_TEST_ASSETS, music);
        ui::UserInterface::get().setScreenSize({720.0f, 1280.0f});
        // One frame runs before each test body. The music test relies on it, since it reads the
        // player's clip and on/off state without stepping first.
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kStep);
    }
    // Adding one half before the cast rounds to the nearest whole frame. 0.14 / 0.02 can come out
    // a hair under 7 in float, and plain truncation would then lose a frame; 0.48 gives 24 frames.
    void seconds(float s) { frames(static_cast<int>(s / kStep + 0.5f)); }

    // Returns copies taken at the moment of the call, so a list kept from an earlier frame can be
    // compared with a later one. Besides the spawner names, the kinds asked for here include
    // "Text" and "Coin".
    static std::vector<LiveEffect> live(std::string_view kind) {
        std::vector<LiveEffect> out;
        for (const LiveEffect& e : EffectsManager::instance().LiveEffects())
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    EffectsManager& effects() { return EffectsManager::instance(); }
    // The object is created in the running scene and counts towards its object count, which the
    // off-screen test allows for.
    engine::SceneObject& target(glm::vec3 at) {
        auto& o = engine::createObject("Agent");
        o.transform().setPosition(at);
        return o;
    }

    RecordingSoundPlayer sounds;
    // Belongs to the "GameManager" object in the scene; the fixture only points at it, to mute it
    // later.
    engine::AudioSource* music = nullptr;
};

// ---- the table ------------------------------------------------------------

TEST(EffectsTableText, ADamagedTableIsALoadErrorNamingWhatIsWrong) {
    // A key with its array but no enclosing braces, ready to be spliced into a larger JSON text.
    // It holds the six sounds of the complete table.
    const std::string sounds =
        R"("AudioRes": [{"name": "LvUp", "clip": "LvUp"}, {"name": "Build", "clip": "Build"},
           {"name": "CourierCarComing", "clip": "C"}, {"name": "Tap", "clip": "Tap"},
           {"name": "GetAward", "clip": "G"}, {"name": "Purchase", "clip": "P"}])";
    // Five array elements without the surrounding brackets, so that a case can append a sixth
    // after a comma.
    const std::string spawners =
        R"({"name": "MoneyBlast"}, {"name": "SpaceshipDust"}, {"name": "ExplosionWhite"},
           {"name": "Angry"}, {"name": "Happy"})";
    struct Case {
        const char* why;
        std::string text;
        const char* named;  // in the error; null: loads
    };
    // Some rows are wrong in more than one way. The "Tapp" row also lacks the six sounds, and the
    // two-number offset row also lacks four spawners; the message must still contain the word
    // given in the last column.
    const Case cases[] = {
        {"complete", "{\"ParticleSpawners\": [" + spawners + "], " + sounds + "}", nullptr},
        {"a kind no one knows", "{\"ParticleSpawners\": [" + spawners + ", {\"name\": \"MoneyBlst\"}], " + sounds + "}",
         "MoneyBlst"},
        {"a kind the game spawns is missing",
         R"({"ParticleSpawners": [{"name": "MoneyBlast"}, {"name": "ExplosionWhite"}, {"name": "Angry"},
            {"name": "Happy"}], )" +
             sounds + "}",
         "SpaceshipDust"},
        {"a sound the game plays is missing",
         "{\"ParticleSpawners\": [" + spawners + R"(], "AudioRes": [{"name": "Tap", "clip": "Tap"}]})", "LvUp"},
        {"a sound no one knows",
         "{\"ParticleSpawners\": [" + spawners + R"(], "AudioRes": [{"name": "Tapp", "clip": "Tap"}]})", "Tapp"},
        {"an offset of two numbers",
         R"({"ParticleSpawners": [{"name": "MoneyBlast", "offset": [0, 1]}], )" + sounds + "}", "offset"},
        {"not JSON", "{\"ParticleSpawners\": [", "effects.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The complete table is the control: if it did not load, the failures expected of the
        // other rows would prove nothing about their particular damage.
        if (!c.named) {
            EXPECT_NO_THROW(ParseEffectsTable(c.text, "effects.json"));
            continue;
        }
        // The exception is caught by hand because its message has to be searched. Reaching
        // ADD_FAILURE means that nothing was thrown, and an exception of another type is not
        // caught here and fails the test.
        try {
            ParseEffectsTable(c.text, "effects.json");
            ADD_FAILURE() << "loaded";
        } catch (const EffectsError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            // The source name passed to the parser must be in every message. For the row that is
            // not JSON this is the same search as the one above.
            EXPECT_NE(std::string(e.what()).find("effects.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(Effects, TheFirstSpawnerOfAKindIsTheOneUsed) {
    EffectsTable table = LoadEffectsTable(EffectsTablePath(STATION_TEST_ASSETS));
    // A full copy of the shipped entry, so the two MoneyBlast spawners differ in nothing but the
    // offset changed below.
    ParticleSpawner second = *std::find_if(table.spawners.begin(), table.spawners.end(),
                                           [](const auto& s) { return s.name == ParticleName::MoneyBlast; });
    const glm::vec3 first = second.offset;
    second.offset = {5, 5, 5};
    table.spawners.push_back(second);
    effects().Configure(table);
    EXPECT_EQ(effects().spawnerOf(ParticleName::MoneyBlast)->offset, first);
    effects().SpawnParticleEffect(target({0, 0, 10}), ParticleName::MoneyBlast, false, "5");
    // The expected position is the target plus the first offset. Had the appended spawner been
    // used, it would be (5, 5, 15).
    EXPECT_EQ(effects().spawnPosition, glm::vec3(0, 0, 10) + first);
}

TEST_F(Effects, AButtonPlayingASoundTheTableLacksIsALoadError) {
    // ConfigureEffects is not handed the button; it has to find it in the scene, so the button
    // must exist before the call.
    auto& button = engine::createObject("BuyButton").addComponent<ui::Button>();
    button.clickSound = "Tap";
    EXPECT_NO_THROW(ConfigureEffects(STATION_TEST_ASSETS, music));
    // Only this field changes between the two calls, so the error can come from nothing else.
    button.clickSound = "Tapp";
    try {
        ConfigureEffects(STATION_TEST_ASSETS, music);
        ADD_FAILURE() << "loaded";
    } catch (const EffectsError& e) {
        EXPECT_NE(std::string(e.what()).find("BuyButton"), std::string::npos) << e.what();
        // The quotes are part of the search, so the message has to give the sound name exactly and
        // in quotes.
        EXPECT_NE(std::string(e.what()).find("\"Tapp\""), std::string::npos) << e.what();
    }
}

// ---- on screen ------------------------------------------------------------

TEST_F(Effects, OnScreenMeansInFrontAndWithinTheMarginOnBothAxes) {
    struct Case {
        const char* why;
        glm::vec3 world;
        bool inView;
    };
    // At depth 10 viewport x is 0.5 + x / 40 and y is 0.5 + y / 20: -22 gives -0.05 and 13 gives
    // 1.15. With the margin of 0.1 the accepted range is -0.1 to 1.1. The last point divides out
    // to the centre, so its negative depth alone must reject it.
    const Case cases[] = {
        {"viewport x -0.05", {-22, 0, 10}, true},
        {"viewport x 1.15", {26, 0, 10}, false},
        {"viewport y -0.05", {0, -11, 10}, true},
        {"viewport y 1.15", {0, 13, 10}, false},
        {"behind the camera, projecting onto the centre", {0, 0, -10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(EffectsManager::IsInView(c.world, 0.1f, 0.0f), c.inView) << "the height is not used";
    }
}

TEST_F(Effects, AnOffScreenSpawnMakesNothingAtAll) {
    const std::size_t before = engine().scene().objectCount();
    // The first point fails on the margin, the second on being behind the camera.
    for (const glm::vec3 at : {glm::vec3(26, 0, 10), glm::vec3(0, 0, -10)}) {
        engine::SceneObject& agent = target(at);
        EXPECT_EQ(effects().SpawnParticleEffect(agent, ParticleName::MoneyBlast, false, "100"), nullptr);
    }
    // A frame passes before counting, so that anything the refused spawns had put off until later
    // would show up.
    frames(1);
    EXPECT_TRUE(effects().LiveEffects().empty());
    EXPECT_EQ(engine().scene().objectCount(), before + 2) << "only the two targets: no copy, no text";
}

// ---- pooled copies --------------------------------------------------------

TEST_F(Effects, ACopyIsNamedByItsKindAndGoesBackToItsPoolAfterItsLifetime) {
    engine::SceneObject& agent = target({0, 0, 10});
    engine::SceneObject* copy = effects().SpawnParticleEffect(agent, ParticleName::ExplosionWhite, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "PE_ExplosionWhite");
    EXPECT_EQ(live("ExplosionWhite").size(), 1u);
    EXPECT_TRUE(live("Text").empty()) << "only money bursts carry a text";
    // Five frames more than the lifetime, so the check does not hang on the exact frame of the
    // return.
    seconds(effects().spawnerOf(ParticleName::ExplosionWhite)->lifetime + 0.1f);
    EXPECT_TRUE(live("ExplosionWhite").empty());
    EXPECT_FALSE(copy->activeSelf()) << "pooled, not destroyed";
    // The same address proves the reuse: the second spawn takes the pooled copy instead of making
    // another.
    EXPECT_EQ(effects().SpawnParticleEffect(agent, ParticleName::ExplosionWhite, false), copy) << "handed out again";
}

TEST_F(Effects, AFollowingCopyMovesWithItsParentAndDiesWithItForGood) {
    engine::SceneObject& face = target({0, 0, 10});
    engine::SceneObject* copy = effects().SpawnParticleExpressionEffect(face, ParticleName::Angry, "angry_2");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(live("Angry").size(), 1u);
    EXPECT_EQ(live("Angry")[0].picture, "angry_2");
    // No frame runs between the move and the check, so the reported position must already follow
    // the parent when the list is read.
    face.transform().setPosition({3, 0, 10});
    EXPECT_FLOAT_EQ(live("Angry")[0].world.x, 3.0f);

    // The reference turns false once its object is gone, which the raw pointer cannot show; after
    // the destroy, copy must not be dereferenced.
    engine::ObjectRef kept = copy;
    engine::destroy(&face);
    frames(1);
    EXPECT_FALSE(kept) << "gone with its parent";
    EXPECT_TRUE(live("Angry").empty());
    seconds(2.0f);  // its timed return finds nothing to return
    // A destroyed copy must not linger in the pool. If it did, this spawn could hand it out again,
    // and the checks below would find a destroyed object or no live effect.
    engine::SceneObject& next = target({0, 0, 10});
    engine::SceneObject* fresh = effects().SpawnParticleExpressionEffect(next, ParticleName::Angry, "happy");
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->destroyed());
    EXPECT_EQ(live("Angry").size(), 1u);
}

// ---- the money text -------------------------------------------------------

TEST_F(Effects, TheMoneyTextIsGreenRisesAndFadesFromHalfASecond) {
    engine::SceneObject& agent = target({0, 0, 10});
    ASSERT_NE(effects().SpawnParticleEffect(agent, ParticleName::MoneyBlast, false, "1.5K"), nullptr);
    const auto first = live("Text");
    ASSERT_EQ(first.size(), 1u);
    // The caller passes only the amount; the plus sign is added on the way to the text.
    EXPECT_EQ(first[0].text, "+1.5K");
    EXPECT_FLOAT_EQ(first[0].alpha, 1.0f);
    const ParticleText* text = nullptr;
    // The component is searched among the canvas's children, skipping inactive ones, since texts
    // that have gone back to their pool may still hang there.
    for (auto* o : engine().scene().find("GameWorldCanvas")->children())
        if (auto* t = o->getComponent<ParticleText>(); t && o->activeSelf()) text = t;
    ASSERT_NE(text, nullptr);
    // 0.23529412 is 60 / 255, so the colour is (60, 255, 0) in bytes.
    EXPECT_FLOAT_EQ(text->m_colour.r, 0.23529412f);
    EXPECT_FLOAT_EQ(text->m_colour.g, 1.0f);
    EXPECT_FLOAT_EQ(text->m_colour.b, 0.0f);
    EXPECT_EQ(text->m_Outline.r + text->m_Outline.g + text->m_Outline.b, 0.0f) << "a black outline";

    // 24 frames, one short of the 25 that make half a second, so the text is as old as it can be
    // without fading.
    seconds(0.48f);
    const auto young = live("Text");
    ASSERT_EQ(young.size(), 1u);
    EXPECT_FLOAT_EQ(young[0].alpha, 1.0f) << "no fade before half a second";
    // Screen y grows downwards here, so a rising text has the smaller value.
    EXPECT_LT(young[0].screen.y, first[0].screen.y - 20.0f) << "it rose";
    // Now 0.68 s old and partly faded. The bounds are wide on purpose of the check: they ask for a
    // fade under way, not for a particular curve.
    seconds(0.2f);
    const auto older = live("Text");
    ASSERT_EQ(older.size(), 1u);
    EXPECT_LT(older[0].alpha, 0.95f);
    EXPECT_GT(older[0].alpha, 0.1f);
    seconds(1.5f);
    EXPECT_TRUE(live("Text").empty()) << "faded, back to its pool";
}

// ---- the award burst ------------------------------------------------------

struct Bar final : AwardBar {
    std::vector<BoomAwardType> held;
    // Records which counter was asked for and answers with a fixed screen point, the place the
    // coins are expected to fly to.
    ui::Vec2 HoldForAward(BoomAwardType type) override {
        held.push_back(type);
        return {100.0f, 40.0f};
    }
};

TEST_F(Effects, ABurstSpreadsEightCoinsThenFliesThemToTheBarAndArrivesOnce) {
    Bar bar;
    effects().setAwardBar(&bar);
    std::vector<std::string> heard;
    // heard is declared before this handle, so the handle is destroyed first and the list it
    // writes to outlives it.
    auto listening = ui::UserInterface::get().events().listenAll([&](const ui::GameEvent& e) {
        if (e.name == "kingCoin" || e.name == "kingDiamond") heard.emplace_back(e.name);
    });
    engine::SceneObject* burst = effects().SpawnBoomAward(BoomAwardType::Money);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(bar.held, std::vector<BoomAwardType>{BoomAwardType::Money}) << "the bar holds its money counter";
    EXPECT_EQ(sounds.count("GetAward"), 1u);
    frames(1);
    const BoomAward& award = *burst->getComponent<BoomAward>();
    ASSERT_EQ(award.m_elements().size(), 8u);
    // Elements 0..3 go right-up, right-down, left-down, left-up; the next four a row deeper.
    for (std::size_t j = 0; j < 8; ++j) {
        SCOPED_TRACE(j);
        const glm::vec3 s = award.m_elements()[j].spread;
        // Element 6, for example, has 6 % 4 = 2, so it goes left and down, and being past the
        // first four it lies at z -300.
        EXPECT_EQ(s.x > 0, j % 4 < 2);
        EXPECT_EQ(s.y >= 0, j % 4 == 0 || j % 4 == 3);
        EXPECT_FLOAT_EQ(s.z, j < 4 ? -150.0f : -300.0f);
    }
    seconds(0.6f);
    for (const LiveEffect& coin : live("Coin")) EXPECT_FLOAT_EQ(coin.scale, 1.0f) << "spread, waiting";
    // With the single frame and the 0.6 s before it the burst is now 1.12 s old, just short of its
    // arrival.
    seconds(0.5f);
    EXPECT_TRUE(heard.empty()) << "not yet at 1.1 s";
    ASSERT_EQ(live("Coin").size(), 8u);
    for (const LiveEffect& coin : live("Coin")) {
        EXPECT_NEAR(coin.screen.x, 100.0f, 40.0f) << "near the bar's counter";
        // The coins shrink as they fly: full size while spread, under half of it near the counter.
        EXPECT_LT(coin.scale, 0.5f);
    }
    seconds(0.14f);
    // Comparing the whole list asks for one event for the eight coins together, and no diamond
    // event.
    EXPECT_EQ(heard, std::vector<std::string>{"kingCoin"}) << "at about 1.2 s";
    seconds(1.0f);
    EXPECT_EQ(heard.size(), 1u) << "once";
    EXPECT_TRUE(live("Coin").empty());
    // The bar is a local of this test while the manager lives on, so its pointer is cleared before
    // the bar goes out of scope.
    effects().setAwardBar(nullptr);
}

TEST_F(Effects, EveryBurstArrivesOnceEvenWhenRemovedOnTheWay) {
    int coins = 0, diamonds = 0;
    auto listening = ui::UserInterface::get().events().listenAll([&](const ui::GameEvent& e) {
        coins += e.name == "kingCoin";
        diamonds += e.name == "kingDiamond";
    });
    // Spawns come at 0, 0.2, 0.4, 0.6 and 0.8 s, and the loop ends at 1.0 s, before the first
    // arrival at about 1.2 s. All five are therefore under way together and must not merge into
    // one event.
    for (int i = 0; i < 5; ++i) {
        effects().SpawnBoomAward(BoomAwardType::Money);
        seconds(0.2f);
    }
    seconds(1.5f);
    EXPECT_EQ(coins, 5) << "five bursts in a second, five arrivals";

    engine::SceneObject* early = effects().SpawnBoomAward(BoomAwardType::Diamond);
    seconds(0.3f);
    // About 0.3 s into its flight the burst has not arrived, so the event counted below has to
    // come from its removal.
    engine::destroy(early);  // the scene changes under it
    frames(1);
    EXPECT_EQ(diamonds, 1) << "the bar is let go";
    // Runs past the time at which the burst would have arrived by itself, to show that no second
    // event follows.
    seconds(1.5f);
    EXPECT_EQ(diamonds, 1);
}

// ---- sound ----------------------------------------------------------------

TEST_F(Effects, TheSoundSwitchSilencesTheGamesSoundsAndTheInterfaces) {
    struct Case {
        const char* why;
        std::optional<int> soundConfig;
        bool heard;
    };
    // The missing key comes straight after the switch was off, so deleting it must bring the sound
    // back and not leave the last value in force.
    for (const Case& c : {Case{"switched off", 0, false}, Case{"never set", std::nullopt, true}, Case{"on", 1, true}}) {
        SCOPED_TRACE(c.why);
        auto& store = engine::KeyValueStore::current();
        if (c.soundConfig)
            store.setInt("soundConfig", *c.soundConfig);
        else
            store.deleteKey("soundConfig");
        // The frame lets the new setting take effect; the record is cleared after it, so only the
        // two plays below are compared.
        frames(1);
        sounds.played.clear();
        AudioManager::Play(AudioName::LvUp);
        ui::SoundManager::instance().play("Tap");
        const std::vector<std::string> expected =
            c.heard ? std::vector<std::string>{"LvUp", "Tap"} : std::vector<std::string>{};
        EXPECT_EQ(sounds.played, expected);
    }
}

TEST_F(Effects, TheMusicFollowsItsSourceAndItsSwitchAtOnce) {
    EXPECT_EQ(sounds.musicClip, "StationMusic");
    EXPECT_TRUE(sounds.musicOn);
    engine::KeyValueStore::current().setInt("musicConfig", 0);
    frames(1);
    EXPECT_FALSE(sounds.musicOn);
    engine::KeyValueStore::current().setInt("musicConfig", 1);
    frames(1);
    EXPECT_TRUE(sounds.musicOn);
    // The stored switch is on at this point, so the source's own mute must be enough to silence
    // the music.
    music->mute = true;  // the game manager's mute at start
    frames(1);
    EXPECT_FALSE(sounds.musicOn);
    const int changes = sounds.musicChanges;
    frames(5);
    EXPECT_EQ(sounds.musicChanges, changes) << "told on a change only";
}

}  // namespace
