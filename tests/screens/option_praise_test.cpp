// The settings popup and the rating prompt over the shipped files: the sound
// and music switches stored, heard at once and kept over a restart; the
// stars chosen and what confirming them does.
#include "ScreensFixture.h"
#include "effects/AudioManager.h"
#include "engine/AudioSource.h"
#include "flow/PurchaseConfig.h"
#include "platform/NativePort.h"
#include "progress/SettingKeys.h"
#include "screens/Popup_Option.h"
#include "screens/Popup_Praise.h"
#include "services/AdManager.h"
#include "ui/PopupQueue.h"
#include "ui/Toggle.h"

using namespace screenstest;

namespace {

// Drives the option and praise popups through their shipped scene paths: a test opens a popup
// through the MasterCanvas queue, runs frames until it has settled, taps a control, then checks
// both what the player sees and what was stored or sent. Two fixtures hold the path helpers, one
// for each popup. Stored settings are read back through SettingKeys, sound through the fixture's
// record of music and effects, and store visits through recorded Java calls and analytics events.
// Popups need frames after being shown or closed, so checks on visibility follow a run of 20 in
// most places.
constexpr const char* kMusic = "StationMusic";

// The native part as far as the restore button reaches it: the purchase history asked for.
struct HistorySpy final : platform::NativePort {
    // Counts the requests instead of keeping a flag, so that a single tap asking twice would fail
    // the test.
    int historyAsked = 0;
    std::string gaid() override { return {}; }
    std::string imei() override { return {}; }
    std::string oaid() override { return {}; }
    std::string androidId() override { return {}; }
    std::string userAgent() override { return {}; }
    std::string signature() override { return {}; }
    bool isDebug() override { return false; }
    void reportAdEvent(int) override {}
    void pay(int) override {}
    void requestPurchaseHistory() override { ++historyAsked; }
    void logEvent(std::string_view, const platform::EventParameters&) override {}
    void setUserProperty(std::string_view, std::string_view) override {}
    std::string channel() override { return {}; }
    std::int64_t featuredOfferIndex() override { return 0; }
    void openAppStore() override {}
    std::int64_t interstitialOpen() override { return 0; }
    std::int64_t interstitialCooldownSeconds() override { return 0; }
};

class OptionPopup : public ScreensTest {
protected:
    // The station's music plays from the game manager's object, as in the scene.
    void aroundGameManager(engine::SceneObject& o) override {
        // The source is added before the AudioManager because the manager is handed its address;
        // clip and loop are set before play() so that the music starts with them.
        auto& source = o.addComponent<engine::AudioSource>();
        source.clip = kMusic;
        source.loop = true;
        source.play();
        o.addComponent<AudioManager>().audioSource = &source;
    }
    // Looks the queue up on each call, so no reference to it is kept across restart() and
    // buildScreens().
    ui::PopupQueue& popups() { return ui::PopupQueue::canvas("MasterCanvas"); }
    void openPopup() {
        // The frames let the request turn into a visible popup before a test taps inside it.
        popups().Show("Popup_Option");
        frames(20);
    }
    // Builds the path from the row's name: "Music" gives "Popup_Option/panel/Music/Switch". The
    // component is dereferenced unchecked, so the row must exist and its Switch must carry a
    // Toggle.
    ui::Toggle& toggle(const char* row) {
        return *find(std::string("Popup_Option/panel/") + row + "/Switch").getComponent<ui::Toggle>();
    }
    // The On and Off pictures are separate objects, so a test asks about both to catch a row that
    // shows the two together.
    bool showsOn(const char* row) { return shown(std::string("Popup_Option/panel/") + row + "/On"); }
    bool showsOff(const char* row) { return shown(std::string("Popup_Option/panel/") + row + "/Off"); }
};

// Follows one switch through three places that must agree: the stored number, the playing music
// and the row's pictures. The restart in the middle proves that the state comes back from storage
// and not from objects still alive.
TEST_F(OptionPopup, MusicOffIsStoredAsZeroSilencedAtOnceAndStillOffAfterARestart) {
    frames(2);
    ASSERT_TRUE(sounds.musicOn) << "the music plays at the start";
    ASSERT_EQ(sounds.musicClip, kMusic);
    openPopup();
    EXPECT_TRUE(toggle("Music").isOn());
    EXPECT_TRUE(showsOn("Music"));

    tap("Popup_Option/panel/Music/Switch");
    EXPECT_EQ(SettingKeys::musicConfig.get(), 0);
    EXPECT_FALSE(sounds.musicOn) << "silent from this frame";
    EXPECT_FALSE(showsOn("Music"));
    EXPECT_TRUE(showsOff("Music"));
    EXPECT_EQ(SettingKeys::soundConfig.get(), 1) << "the other switch untouched";

    // The order matters: the old game goes first, then the screens are built anew, and two frames
    // give the music the chance to start if the stored 0 were ignored.
    restart();
    buildScreens();
    frames(2);
    EXPECT_EQ(SettingKeys::musicConfig.get(), 0);
    EXPECT_FALSE(sounds.musicOn) << "the music stays off";
    openPopup();
    EXPECT_FALSE(toggle("Music").isOn());
    EXPECT_TRUE(showsOff("Music"));
    EXPECT_TRUE(toggle("Sound").isOn());

    tap("Popup_Option/panel/Music/Switch");
    EXPECT_EQ(SettingKeys::musicConfig.get(), 1);
    EXPECT_TRUE(sounds.musicOn) << "back at once";
}

TEST_F(OptionPopup, SoundOffMutesTheButtonsAndTheGamesSounds) {
    openPopup();
    tap("Popup_Option/panel/Sound/Switch");
    EXPECT_EQ(SettingKeys::soundConfig.get(), 0);
    EXPECT_TRUE(ui::SoundManager::instance().effectsMuted());
    EXPECT_TRUE(showsOff("Sound"));
    // Opening the popup and tapping the switch may have left sounds in the list, so it is emptied
    // here; what follows covers both routes, a sound played by the game and a button's click.
    sounds.played.clear();
    AudioManager::Play(AudioName::LvUp);
    tap("Popup_Option/panel/Restore");  // a button with a click sound
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(sounds.musicOn) << "music has its own switch";
    frames(20);
    tap("Popup_Restore/panel/Continue");  // the restore popup it opened, put away
    frames(20);

    openPopup();
    tap("Popup_Option/panel/Sound/Switch");
    EXPECT_EQ(SettingKeys::soundConfig.get(), 1);
    EXPECT_FALSE(ui::SoundManager::instance().effectsMuted());
}

TEST_F(OptionPopup, ItsOwnShowAndCloseGoThroughThePopupQueueByItsName) {
    auto& popup = *find("Popup_Option").getComponent<Popup_Option>();
    EXPECT_EQ(popup.popupName(), "Popup_Option");
    // Both requests come before a frame has run, so the second meets a popup that was asked for
    // but has had no time to open. It must be dropped, not queued to reappear after the first is
    // closed.
    popup.OnShow();
    popup.OnShow();
    frames(20);
    EXPECT_TRUE(popups().isVisible("Popup_Option"));
    EXPECT_TRUE(popups().waiting().empty()) << "asked for twice, shown once";
    tap("Popup_Option/panel/Header/Close");
    frames(20);
    EXPECT_FALSE(popups().isAnyPopupVisible());
}

TEST_F(OptionPopup, AStoredValueOtherThanZeroOrOneReadsAsOnAndIsLeftUntilUsed) {
    // Stored before the popup opens, so the row has to interpret the 7 by itself. Reading it back
    // afterwards shows that opening does not normalise it to 1.
    SettingKeys::soundConfig.set(7);
    openPopup();
    EXPECT_TRUE(toggle("Sound").isOn());
    EXPECT_EQ(SettingKeys::soundConfig.get(), 7);
}

TEST_F(OptionPopup, RestoreAsksThePurchaseHistoryAndShowsTheRestorePopup) {
    HistorySpy native;
    platform::NativePort::use(&native);
    engine::createObject("AdManager").addComponent<AdManager>();
    engine::createObject("PurchaseConfig").addComponent<PurchaseConfig>();
    openPopup();
    tap("Popup_Option/panel/Restore");
    // The port holds a plain pointer to a local object, so it is taken back before the checks. An
    // ASSERT placed above this line could return early and leave the pointer dangling.
    platform::NativePort::use(nullptr);
    EXPECT_FALSE(popups().isVisible("Popup_Option"));
    EXPECT_EQ(native.historyAsked, 1);
    // Popup_Option was itself requested earlier, so just the latest entry is compared.
    const auto& asked = popups().requested();
    EXPECT_EQ(asked.back(), "Popup_Restore");
}

class PraisePopup : public ScreensTest {
protected:
    ui::PopupQueue& popups() { return ui::PopupQueue::canvas("MasterCanvas"); }
    Popup_Praise& praise() { return *find("Popup_Praise").getComponent<Popup_Praise>(); }
    // Counts the calls recorded since the last clearCalls(), so a test that loops must clear
    // between its cases.
    std::size_t storeCalls() {
        return platform::JavaRuntime::callsTo("com.firebase.FirebaseUtils", "openAppstore").size();
    }
    std::size_t storeEvents() {
        std::size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of store events whatever other
        // events were logged.
        for (const auto& [name, parameters] : analytics()) n += name == Popup_Praise::kStoreEvent;
        return n;
    }
    // Counts Lit0 to Lit4 without looking at their order: 2 means that two stars are lit, not
    // which two.
    int lit() {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += shown("Popup_Praise/panel/Stars/Lit" + std::to_string(i));
        return n;
    }
};

TEST_F(PraisePopup, FourOrFiveStarsOpenTheStoreOnceFewerOnlyClose) {
    // The cases sit on both sides of the limit: 3 stars must not reach the store, 4 must.
    // Confirming with 0 stars is allowed and simply closes.
    const struct {
        int stars;
        std::size_t calls;
    } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {5, 1}};
    for (const auto& c : cases) {
        // Starts the counts afresh: the 4-star and 5-star cases each expect exactly one call and
        // one event, which leftovers from the case before would turn into two.
        platform::JavaRuntime::clearCalls();
        popups().Show("Popup_Praise");
        frames(20);
        ASSERT_TRUE(popups().isVisible("Popup_Praise"));
        // From the second case on this also shows that the choice made in the previous round is
        // forgotten when the popup opens again.
        EXPECT_EQ(praise().starCount, 0) << "no star chosen on opening";
        EXPECT_EQ(lit(), 0);
        // Star objects count from 0, so 3 stars means tapping Star2. With 0 stars there is no
        // object to tap, and the step is skipped.
        if (c.stars > 0) tap("Popup_Praise/panel/Stars/Star" + std::to_string(c.stars - 1));
        EXPECT_EQ(lit(), c.stars);
        tap("Popup_Praise/panel/Go");
        frames(20);
        EXPECT_FALSE(popups().isVisible("Popup_Praise")) << c.stars;
        EXPECT_EQ(storeCalls(), c.calls) << c.stars;
        EXPECT_EQ(storeEvents(), c.calls) << c.stars;
    }
}

TEST_F(PraisePopup, ChoosingFewerStarsAfterMoreLightsFewerAndAskedTwiceItShowsOnce) {
    popups().Show("Popup_Praise");
    popups().Show("Popup_Praise");
    frames(20);
    EXPECT_TRUE(popups().waiting().empty()) << "asked for twice, shown once";
    // Star4 chooses five stars and Star1 then two, so three lit stars have to go out again.
    tap("Popup_Praise/panel/Stars/Star4");
    tap("Popup_Praise/panel/Stars/Star1");
    EXPECT_EQ(praise().starCount, 2);
    EXPECT_EQ(lit(), 2);
    // Leaves by the close button instead of Go, which must not open the store.
    tap("Popup_Praise/panel/Header/Close");
    frames(20);
    EXPECT_FALSE(popups().isAnyPopupVisible());
    EXPECT_EQ(storeCalls(), 0u);
}

}  // namespace
