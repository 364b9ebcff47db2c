// Buying in the shop through the desktop store: each product grants its
// content once, what lasts survives a restart, a payment that does not go
// through changes nothing, and no message of the native part that does not
// answer an order grants anything.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "flow/GameSession.h"
#include "flow/PurchaseConfig.h"
#include "platform/DesktopNative.h"
#include "progress/GameDataManager.h"
#include "progress/SettingKeys.h"
#include "services/AdManager.h"
#include "ui/UserInterface.h"

using namespace PassengerOrvellan;
namespace fs = std::filesystem;

namespace {

// Every stored setting of the catalogue, by key, absent ones left out.
std::map<std::string, std::string> storedSettings() {
    // Both kinds of setting come out as text, so one map comparison covers them all. A key never
    // written is missing from the map, which makes it differ from a key stored with its default
    // value.
    std::map<std::string, std::string> out;
    auto& store = engine::KeyValueStore::current();
    for (const IntSetting* s : SettingKeys::intSettings())
        if (store.hasKey(s->key)) out[std::string(s->key)] = std::to_string(s->get());
    for (const TextSetting* s : SettingKeys::textSettings())
        if (store.hasKey(s->key)) out[std::string(s->key)] = s->get();
    return out;
}

// Each SetUp() makes a folder of its own, with links to the test assets, an empty data folder and
// a clock the test moves by hand. start() builds a GameSession on those options and connects the
// recorders; restart() quits and builds another on the same data folder. Tests that loop over
// cases call SetUp() and TearDown() themselves, so that each case begins with no saves.
class PurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so it counts on across the tests of the process. Together with the process id it
        // gives each SetUp() call a new folder name, even when one test calls it several times.
        static std::atomic<int> counter{0};
        engine::Log::setEcho(false);
        // With the zone set to UTC, kJanuaryFirst is local midnight on any machine. tzset() makes
        // the C library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        root_ = fs::temp_directory_path() /
                ("station-purchase-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Leftovers of an earlier process with the same id would bring their saves into this run,
        // and create_symlink would throw on links that already exist.
        fs::remove_all(root_);
        const auto assets = root_ / "assets";
        fs::create_directories(assets);
        for (const char* entry : {"config.json", "settings.json", "strings"})
            fs::create_symlink(fs::path(STATION_TEST_ASSETS) / entry, assets / entry);
        options.assetsRoot = assets.string();
        options.dataFolder = (root_ / "data").string();
        clock = std::make_shared<engine::ManualWallClock>(kJanuaryFirst);
        options.wallClock = clock;
        fs::create_directories(options.dataFolder);
    }
    void TearDown() override {
        // The session goes before its folder, so whatever it still does while being destroyed
        // finds the folder in place. A second call does nothing: a looping test tears its last
        // case down itself, and then gtest calls this again.
        session.reset();
        fs::remove_all(root_);
    }

    // Replaces the settings.json of the data folder, for example with {"native": {"store":
    // {"outcome": "cancel"}}}. Call it after SetUp(), which makes the folder, and before start().
    // The text is not escaped, so pass plain words.
    void storeOutcome(const std::string& outcome) {
        std::ofstream(fs::path(options.dataFolder) / "settings.json")
            << R"({"native": {"store": {"outcome": ")" << outcome << R"("}}})";
    }
    void start() {
        // Without this reset the assignment below would construct the new session while the old
        // one still lives, since make_unique runs before the old pointer is released.
        session.reset();
        session = std::make_unique<GameSession>(options);
        // Emptied and subscribed again before the first frame, so a grant made during that frame
        // is recorded. The killed-game test depends on this to see what a start grants by itself.
        grants.clear();
        bought = 0;
        grantSub = ui::UserInterface::get().messages().subscribe<ShopGrant>(
            [this](const ShopGrant& g) { grants.push_back(g); });
        boughtSub = ui::UserInterface::get().messages().subscribe(PurchaseConfig::kShopBought, [this] { ++bought; });
        session->frame(0.02f);
    }
    // The orderly way out: quit() runs before start() destroys the session. The killed-game test
    // ends its child without it.
    void restart() {
        session->quit();
        start();
    }
    // One frame is 0.02 s of game time, so frames(3) is 0.06 s and frames(60) is 1.2 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(0.02f);
    }
    // Looked up on each call rather than kept as a reference, because restart() replaces the
    // session.
    PurchaseConfig& shop() { return *PurchaseConfig::instance(); }
    int diamonds() { return GameDataManager::instance().GetDiamond(); }
    // Searches for the name with its closing quote, so asking for Iap_Buy does not also return the
    // Iap_Buy_Success lines.
    std::vector<std::string> analytics(const std::string& event) {
        std::vector<std::string> out;
        for (const auto& line : platform::DesktopNative::analyticsLines())
            if (line.find("\"name\":\"" + event + "\"") != std::string::npos) out.push_back(line);
        return out;
    }

    static constexpr std::int64_t kJanuaryFirst = 1798761600;  // 2027-01-01 00:00 UTC
    // Filled by SetUp() and used for every session of a case, the child process's included, so
    // they share the same folders and clock.
    SessionOptions options;
    std::shared_ptr<engine::ManualWallClock> clock;
    std::unique_ptr<GameSession> session;
    // Grants since the last start() or since the test last emptied the list; bought counts the
    // plain shop message in the same way.
    std::vector<ShopGrant> grants;
    int bought = 0;

private:
    fs::path root_;
    // Members rather than locals of start(), because the tests need the messages after start() has
    // returned.
    ui::Messages::Subscription grantSub, boughtSub;
};

TEST_F(PurchaseTest, EachProductGrantsItsContentOnceAndWhatLastsSurvivesARestart) {
    using namespace SettingKeys;
    // What one product must give. Month cards (12 and 13) have a card and no flags; products 5 to
    // 10 have neither, so Owns() must be false for them even after the purchase.
    struct Case {
        int index;
        int diamonds;
        std::vector<const IntSetting*> flags;
        const IntSetting* card;  // the month card it starts
    };
    // Product 4 combines others: the 14000 diamonds of product 5, the flags of products 0, 1 and
    // 2, and PURCHASE_TUHAO of its own.
    const Case cases[] = {
        {0, 0, {&PURCHASE_NO_AD}, nullptr},
        {1, 300, {&PURCHASE_SUPER_GATE}, nullptr},
        {2, 0, {&PURCHASE_MANAGER}, nullptr},
        {3, 0, {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE}, nullptr},
        {4, 14000, {&PURCHASE_TUHAO, &PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER}, nullptr},
        {5, 14000, {}, nullptr},
        {6, 6500, {}, nullptr},
        {7, 2500, {}, nullptr},
        {8, 1200, {}, nullptr},
        {9, 500, {}, nullptr},
        {10, 80, {}, nullptr},
        {11, 4000, {&PURCHASE_DIAMOND_BAG}, nullptr},
        {12, 1000, {}, &PURCHASE_CHAOKA},
        {13, 250, {}, &PURCHASE_PUKA},
        {14, 250, {&PURCHASE_DISCOUNT_1}, nullptr},
        {15, 400, {&PURCHASE_DISCOUNT_2}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.index));
        // Products share flags: 0, 3 and 4 all set PURCHASE_NO_AD. With one folder for the whole
        // loop, a flag found at 1 could come from an earlier product.
        SetUp();
        start();
        const int before = diamonds();
        const auto settingsBefore = storedSettings();
        ASSERT_TRUE(shop().CanBuy(c.index));
        ASSERT_TRUE(shop().Buy(c.index));
        EXPECT_TRUE(shop().IsAsked(c.index));
        EXPECT_EQ(storedSettings(), settingsBefore) << "nothing changes before the store answers";
        // True from Buy() means only that the order went out. The store's answer comes in while
        // frames run, so the grant can be checked only after a few of them.
        frames(3);

        EXPECT_EQ(diamonds(), before + c.diamonds);
        for (const IntSetting* flag : c.flags) EXPECT_EQ(flag->get(), 1) << flag->key;
        if (c.card) {
            EXPECT_EQ(c.card->get(), 1) << c.card->key;
        }
        // For product 13 the flags are empty but a card is set, so Owns() must be true; for
        // product 5 both are missing, so it must be false.
        EXPECT_TRUE(shop().Owns(c.index) == (!c.flags.empty() || c.card != nullptr));
        EXPECT_FALSE(shop().IsAsked(c.index));
        EXPECT_EQ(shop().GetReadyFirst(), 1) << "the first purchase readies the gift";
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].product, c.index);
        EXPECT_EQ(grants[0].diamonds, c.diamonds);
        // More than one of the plain message is accepted here, while the ShopGrant above must come
        // exactly once.
        EXPECT_GE(bought, 1);
        // The closing quote belongs to the searched text, so a product name that merely begins
        // with this one does not match.
        const std::string scene = "\"scene\":\"" + std::string(Products::find(c.index)->name) + "\"";
        ASSERT_EQ(analytics("Iap_Buy").size(), 1u);
        EXPECT_NE(analytics("Iap_Buy")[0].find(scene), std::string::npos);
        ASSERT_EQ(analytics("Iap_Buy_Success").size(), 1u);
        EXPECT_NE(analytics("Iap_Buy_Success")[0].find(scene), std::string::npos);
        if (!c.flags.empty()) {
            EXPECT_FALSE(shop().CanBuy(c.index)) << "a lasting product is bought once";
        }

        // Comparing the whole map after the restart also catches a setting that the new start
        // adds, drops or changes, not just the product's own flags.
        const auto settingsAfter = storedSettings();
        restart();
        EXPECT_EQ(diamonds(), before + c.diamonds) << "the diamonds were saved with the grant";
        EXPECT_EQ(storedSettings(), settingsAfter);
        EXPECT_TRUE(grants.empty()) << "nothing is granted again at the start";
        EXPECT_TRUE(shop().Owns(c.index) == (!c.flags.empty() || c.card != nullptr));
        TearDown();
    }
}

TEST_F(PurchaseTest, APaymentThatDoesNotGoThroughChangesNothingAndTheOrderWaits) {
    for (const char* outcome : {"cancel", "fail"}) {
        SCOPED_TRACE(outcome);
        SetUp();
        storeOutcome(outcome);
        start();
        const auto settingsBefore = storedSettings();
        const int before = diamonds();
        ASSERT_TRUE(shop().Buy(8));
        frames(3);
        EXPECT_EQ(diamonds(), before);
        EXPECT_EQ(storedSettings(), settingsBefore);
        EXPECT_TRUE(grants.empty());
        EXPECT_TRUE(analytics("Iap_Buy_Success").empty());
        // The order stays with the store; asked again it is the same order, and a late success pays it once.
        EXPECT_TRUE(shop().IsAsked(8));
        ASSERT_TRUE(shop().Buy(8));
        ASSERT_EQ(shop().journal().orders().size(), 1u);
        // Both successes arrive with no frame between them. The first pays 1200 and settles the
        // order; the second finds no order to answer, so the total is before + 1200 and not before
        // + 2400.
        AdManager::instance()->purchaseNativeToGame("8");
        AdManager::instance()->purchaseNativeToGame("8");
        EXPECT_EQ(diamonds(), before + 1200);
        EXPECT_EQ(grants.size(), 1u);
        TearDown();
    }
}

// Messages of the native part that answer no order: each is said in one log
// line, and nothing at all changes, even with an order of a product near the
// one misnamed still with the store.
TEST_F(PurchaseTest, MalformedPurchaseMessagesGrantNothingAndAreLoggedOnce) {
    struct Case {
        const char* what;
        std::string message;
        int asked;  // a product asked of the store, unanswered, before the message (-1: none)
        bool paid;  // and paid: the message then repeats its order
    };
    // Several rows would pass for 8 in a lenient parser while 8 is waiting. 4294967304 is 2^32 +
    // 8, which cut to 32 bits becomes 8. The row with a NUL gives its length, 2, because the
    // string would otherwise end before the NUL.
    const Case cases[] = {
        {"empty", "", 8, false},
        {"huge", std::string(1 << 20, '7'), 7, false},
        {"index past the catalogue", "16", -1, false},
        {"index far past", "4294967304", 8, false},
        {"negative", "-8", 8, false},
        {"with a sign", "+8", 8, false},
        {"leading zero", "08", 8, false},
        {"spaces", " 8", 8, false},
        {"a number and more", "8;9", 8, false},
        {"non-UTF-8", "\xff\xfe", 8, false},
        {"a NUL inside", std::string("8\0", 2), 8, false},
        {"repeated order", "9", 9, true},
        {"before the store was asked", "5", -1, false},
    };
    // A cancelled order stays open, and all rows run in one session, so orders of earlier rows are
    // still waiting in later ones. Product 5 must therefore not be asked in any row, or the last
    // row would no longer test an order never placed.
    storeOutcome("cancel");
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asked >= 0) {
            ASSERT_TRUE(shop().Buy(c.asked));
            frames(2);
            // Pays the order by a rightful message first. This happens before the recorders are
            // cleared, the snapshot is taken and the log capture starts, so only the repeated
            // message counts.
            if (c.paid) AdManager::instance()->receive("PurchaseNativeToGame", std::to_string(c.asked));
        }
        grants.clear();
        bought = 0;
        const auto settingsBefore = storedSettings();
        const int before = diamonds();
        engine::Log::Capture log;
        AdManager::instance()->receive("PurchaseNativeToGame", c.message);
        frames(2);
        EXPECT_EQ(diamonds(), before);
        EXPECT_EQ(storedSettings(), settingsBefore);
        EXPECT_TRUE(grants.empty());
        EXPECT_EQ(bought, 0);
        int said = 0;
        // Each line that names the message adds 1, so 0 means it was dropped in silence and 2 that
        // it was reported twice.
        for (const auto& line : log.lines()) said += line.text.find("PurchaseNativeToGame") != std::string::npos;
        EXPECT_EQ(said, 1);
        EXPECT_TRUE(log.containsError("nothing is granted"));
    }
}

// The store's purchase history puts back what lasts (flags only): no
// diamonds, no month card, no first-purchase gift, whatever else it lists.
TEST_F(PurchaseTest, ARestorePutsBackTheLastingProductsOnly) {
    using namespace SettingKeys;
    struct Case {
        std::string history;
        std::vector<const IntSetting*> flags;
    };
    // In the mixed row only 3 is a lasting product, and its two flags must come back although the
    // pieces around it are useless. The last two rows place a valid index before a piece of 262144
    // characters and after as many commas, so the length of the history must not hide it.
    const Case cases[] = {
        {"0,2", {&PURCHASE_NO_AD, &PURCHASE_MANAGER}},
        {"4", {&PURCHASE_TUHAO, &PURCHASE_NO_AD, &PURCHASE_SUPER_GATE, &PURCHASE_MANAGER}},
        {"14,15,11", {&PURCHASE_DISCOUNT_1, &PURCHASE_DISCOUNT_2, &PURCHASE_DIAMOND_BAG}},
        {"12,13,5,10", {}},
        {"", {}},
        {"x,3,,-1,99,\xff", {&PURCHASE_NO_AD, &PURCHASE_SUPER_GATE}},
        {"15," + std::string(1 << 18, 'x') + ",y,z,w,v,u,t", {&PURCHASE_DISCOUNT_2}},
        {std::string(1 << 18, ',') + "2", {&PURCHASE_MANAGER}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.history.substr(0, 24) + "\"");
        // Rows share flags, PURCHASE_NO_AD for one, so the store is emptied to keep an earlier
        // row's flag from passing for this row's.
        engine::KeyValueStore::current().deleteAll();
        const int before = diamonds();
        // The request has to come before the report, and before the capture as well, so that
        // anything it logs itself is not counted in the single line expected.
        shop().RequestRestore();
        engine::Log::Capture log;
        AdManager::instance()->receive("PurchaseRestore", c.history);
        ASSERT_EQ(log.lines().size(), 1u) << "said in one line";
        // The history can run to more than 262144 characters, so the line must not quote it in
        // full.
        EXPECT_LT(log.lines()[0].text.size(), 400u);
        frames(3);  // the desktop store's own answer comes too, unasked by then
        // PURCHASE_RESTORE is expected in every row, even for an empty history. The comparison
        // takes in all keys with the PURCHASE_ prefix, so one flag too many fails as surely as one
        // missing; other settings are left out.
        std::map<std::string, std::string> expected{{"PURCHASE_RESTORE", "1"}};
        for (const IntSetting* flag : c.flags) expected[std::string(flag->key)] = "1";
        std::map<std::string, std::string> purchases;
        for (const auto& [key, value] : storedSettings())
            if (key.starts_with("PURCHASE_")) purchases[key] = value;
        EXPECT_EQ(purchases, expected);
        EXPECT_EQ(diamonds(), before);
        EXPECT_TRUE(grants.empty());
    }
    // A report nobody asked for puts nothing back.
    engine::KeyValueStore::current().deleteAll();
    engine::Log::Capture log;
    AdManager::instance()->receive("PurchaseRestore", "0,1,2");
    // Had the report been accepted, the three flags and the restore mark would add up to 4.
    EXPECT_EQ(shop().GetNoAd() + shop().GetSuperGate() + shop().GetManager() + shop().GetRestore(), 0);
    EXPECT_TRUE(log.containsError("not asked for"));
}

TEST_F(PurchaseTest, TheFirstPurchaseGiftIsClaimedOnceForWhicheverPurchasesCameFirst) {
    start();
    EXPECT_FALSE(shop().ClaimFirstPack()) << "nothing bought yet";
    // Two purchases before the claim must still lead to one gift, as the second ClaimFirstPack()
    // below shows by returning false.
    for (int product : {10, 9}) {
        ASSERT_TRUE(shop().Buy(product));
        frames(3);
        EXPECT_TRUE(shop().FirstPackReady()) << "every purchase before the claim readies it";
    }
    grants.clear();
    // Taken after both purchases, so their 80 and 500 diamonds are already in it and only the
    // gift's 120 may be added.
    const int before = diamonds();
    EXPECT_TRUE(shop().ClaimFirstPack());
    EXPECT_FALSE(shop().ClaimFirstPack());
    EXPECT_EQ(diamonds(), before + 120);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].kind, ShopGrant::Kind::FirstPack);
    EXPECT_EQ(shop().GetFirst(), 1);
    EXPECT_EQ(shop().GetReadyFirst(), 0);

    ASSERT_TRUE(shop().Buy(8));
    frames(3);
    EXPECT_FALSE(shop().FirstPackReady()) << "after the claim, never again";
    restart();
    EXPECT_FALSE(shop().ClaimFirstPack());
    EXPECT_EQ(diamonds(), before + 120 + 1200);
}

// A month card bought in the shop: its first day's diamonds at once, one
// claim a day through restarts, and the message that it ended.
TEST_F(PurchaseTest, AMonthCardBoughtPaysItsDaysThroughRestartsAndSaysWhenItEnds) {
    start();
    std::vector<MonthCardKind> ended;
    auto sub = ui::UserInterface::get().messages().subscribe<MonthCardEnded>(
        [&](const MonthCardEnded& e) { ended.push_back(e.card); });
    ASSERT_TRUE(shop().Buy(13));
    frames(3);
    EXPECT_FALSE(shop().CanBuy(13)) << "not again while it runs";
    const int afterPurchase = diamonds();
    // The argument picks the card: 1 is the one product 13 starts, 2 the super card. A claim that
    // pays returns its diamonds, and one with nothing to pay returns nullopt.
    EXPECT_EQ(shop().Yuekalingqu(1), 50);
    EXPECT_EQ(shop().Yuekalingqu(1), std::nullopt);
    EXPECT_EQ(shop().Yuekalingqu(2), std::nullopt) << "the super card was not bought";
    restart();
    EXPECT_EQ(shop().Yuekalingqu(1), std::nullopt) << "a restart is the same day";
    clock->advance(std::chrono::hours(24));
    frames(60);  // the shop sees the new day by itself
    EXPECT_EQ(shop().GetPukaReady(), 1);
    EXPECT_EQ(shop().Yuekalingqu(1), 50);
    // Two paid claims of 50, one on each day; the refused claims between them added nothing.
    EXPECT_EQ(diamonds(), afterPurchase + 100);

    // The restart made a new session, so the test listens again, as start() does for its own
    // recorders. One entry is expected below, so the end must be announced once.
    sub = ui::UserInterface::get().messages().subscribe<MonthCardEnded>(
        [&](const MonthCardEnded& e) { ended.push_back(e.card); });
    // With the day above this makes 41 days since the purchase. They pass in one jump, so the end
    // must be noticed across a gap, not only day by day.
    clock->advance(std::chrono::hours(24 * 40));
    frames(60);
    EXPECT_EQ(ended, std::vector<MonthCardKind>{MonthCardKind::Common});
    EXPECT_FALSE(shop().Owns(13));
    EXPECT_TRUE(shop().CanBuy(13));
}

// The game is killed (SIGKILL, no chance to save or clean up) in a child
// process at a step of a grant: after the store's success was recorded and
// before anything was granted, or after the grant and before the order was
// closed. The next start grants the product once if it was not granted, never
// a second time, and the start after that grants nothing.
TEST_F(PurchaseTest, AGameKilledDuringAGrantGrantsTheProductExactlyOnce) {
    using Step = PurchaseConfig::GrantStep;
    struct Case {
        int product;
        Step killedAt;
        bool grantedAtTheNextStart;
    };
    const Case cases[] = {
        {4, Step::Paid, true},     {12, Step::Paid, true},    {2, Step::Paid, true},
        {4, Step::Granted, false}, {0, Step::Granted, false}, {13, Step::Granted, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("product " + std::to_string(c.product) + (c.killedAt == Step::Paid ? ", paid" : ", granted"));
        SetUp();
        start();
        // This session only sets up the save. It is gone before fork(), so no copy of it lives on
        // in the child beside the child's own GameSession, and the parent has none on the folder
        // while the child plays.
        const int before = diamonds();
        session->quit();
        session.reset();

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not return into gtest. Exceptions are swallowed and _exit ends the
        // process without running static destructors or flushing output buffers copied from the
        // parent. The parent then sees an exit instead of a stop, and its assertion fails.
        if (child == 0) {
            // The game, until it stops itself at the step for the parent to kill it.
            try {
                // Installed after fork(), the hook exists in the child's memory alone, so the
                // parent's later starts go through their grants without stopping.
                PurchaseConfig::SetGrantStepForTests([&](Step step, int) {
                    // The child freezes inside the step itself, so the kill lands exactly there
                    // and not at a moment that depends on timing.
                    if (step == c.killedAt) ::raise(SIGSTOP);
                });
                GameSession game(options);
                game.frame(0.02f);
                PurchaseConfig::instance()->Buy(c.product);
                for (int i = 0; i < 5; ++i) game.frame(0.02f);
            } catch (...) {
            }
            ::_exit(3);  // the step never came
        }
        int status = 0;
        // Without WUNTRACED, waitpid would report only a child that has ended and would wait
        // forever for this stopped one.
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "the child did not reach the step (status " << status << ")";
        ::kill(child, SIGKILL);
        // Waits until the killed child is really gone, so the parent does not open the data folder
        // while the child still exists.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        start();
        // The same total for both steps: for product 4 it is before + 14000, added by this start
        // if the child died at Paid, and already saved by the child if it died at Granted.
        const int expected = before + Products::find(c.product)->diamonds;
        EXPECT_EQ(diamonds(), expected);
        EXPECT_TRUE(shop().Owns(c.product));
        ASSERT_EQ(grants.size(), c.grantedAtTheNextStart ? 1u : 0u);
        if (c.grantedAtTheNextStart) {
            EXPECT_EQ(grants[0].product, c.product);
            EXPECT_TRUE(grants[0].afterRestart);
        }
        EXPECT_EQ(analytics("Iap_Buy_Success").size(), grants.size());
        // A paid order is what a start grants, so one left here would be granted again by the
        // restart below.
        EXPECT_TRUE(shop().journal().paid().empty());

        restart();
        EXPECT_EQ(diamonds(), expected);
        EXPECT_TRUE(grants.empty()) << "the second start grants nothing";
        TearDown();
    }
}

}  // namespace
