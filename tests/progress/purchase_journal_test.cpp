// The shop's order journal on disk: each order goes asked -> paid -> granted,
// every change is on disk before it returns, a journal that is not one is set
// aside (never read as empty and written over in place), and something else
// standing in its place is left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "progress/PurchaseJournal.h"
#include "support/SaveFixtures.h"

using namespace PassengerOrvellan;
namespace fs = std::filesystem;

namespace {

using State = PurchaseJournal::State;

// Each test gets its own temporary folder. orders.json does not exist in it until a test writes
// one with write() or the journal records an order.
class Journal : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setEcho(false); }
    std::string path() const { return (dir_.path() / "orders.json").string(); }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
    savetest::TempFolder dir_;
};

TEST_F(Journal, AnOrderGoesAskedPaidGrantedAndEachStepIsReadBack) {
    PurchaseJournal::Order order;
    {
        // The journal of each block is destroyed before the next one opens the same path, so
        // whatever a later block sees was read back from the file and not from memory.
        PurchaseJournal journal(path());
        EXPECT_TRUE(journal.orders().empty()) << "none yet";
        ASSERT_TRUE(journal.ask(4, &order));
        PurchaseJournal::Order again;
        ASSERT_TRUE(journal.ask(4, &again));
        EXPECT_EQ(again.id, order.id) << "one order of a product at a time";
        EXPECT_FALSE(journal.markGranted(order.id)) << "not paid yet";
    }
    {
        PurchaseJournal journal(path());
        ASSERT_NE(journal.asked(4), nullptr);
        EXPECT_EQ(journal.asked(4)->id, order.id);
        ASSERT_TRUE(journal.markPaid(order.id, 77));
        EXPECT_FALSE(journal.markPaid(order.id, 78)) << "paid once";
    }
    {
        PurchaseJournal journal(path());
        ASSERT_EQ(journal.paid().size(), 1u);
        // 77 and not 78: the second markPaid was refused and must leave the balance stored by the
        // first untouched.
        EXPECT_EQ(journal.paid()[0].diamondsBefore, 77);
        // asked() finds only orders still waiting for payment. Once product 4 is paid it has none,
        // which is why the ask(4) further down opens a new order instead of returning this one.
        EXPECT_EQ(journal.asked(4), nullptr);
        ASSERT_TRUE(journal.markGranted(order.id));
    }
    PurchaseJournal journal(path());
    EXPECT_TRUE(journal.paid().empty());
    ASSERT_EQ(journal.orders().size(), 1u);
    EXPECT_EQ(journal.orders()[0].state, State::Granted);
    PurchaseJournal::Order next;
    ASSERT_TRUE(journal.ask(4, &next));
    EXPECT_GT(next.id, order.id) << "a new order, never an old id again";
}

TEST_F(Journal, OnlyTheNewestGrantedOrdersAreKeptAndIdsNeverRepeat) {
    std::int64_t last = 0;
    {
        PurchaseJournal journal(path());
        // Every order is granted before the next is asked, so product 0, back again at i = 16 and
        // i = 32, gets a new order each time. All 34 end as granted, more than are kept, and the
        // count below must be exactly kKeepGranted.
        for (int i = 0; i < 34; ++i) {
            PurchaseJournal::Order o;
            ASSERT_TRUE(journal.ask(i % 16, &o));
            ASSERT_TRUE(journal.markPaid(o.id, i));
            ASSERT_TRUE(journal.markGranted(o.id));
            last = o.id;
        }
        EXPECT_EQ(journal.orders().size(), PurchaseJournal::kKeepGranted);
        // The last order is still at the back, so trimming takes the oldest ones.
        EXPECT_EQ(journal.orders().back().id, last);
    }
    PurchaseJournal journal(path());
    PurchaseJournal::Order o;
    ASSERT_TRUE(journal.ask(3, &o));
    // Product 3 was last ordered at i = 19 and granted, so this is a new order. Its id follows the
    // last one given before the reopening, however many orders were dropped.
    EXPECT_EQ(o.id, last + 1);
}

TEST_F(Journal, AJournalThatIsNotOneIsSetAsideAndANewOneBegun) {
    struct Case {
        const char* what;
        std::string text;
    };
    // One case for each way to fail: text cut short, a wrong root, a wrong type for orders,
    // brackets that balance but go 300 deep, and one byte more than kMaxBytes.
    const Case cases[] = {
        {"not JSON", "{\"orders\": [{\"id\": 1,"},
        {"a list", "[]"},
        {"orders not a list", R"({"orders": 5})"},
        {"nested too deep", std::string(300, '[') + std::string(300, ']')},
        {"too large", std::string(PurchaseJournal::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A .damaged file left by the previous case could satisfy the checks below, so each case
        // starts from an empty folder.
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        write(c.text);
        // The capture has to stand before the journal is opened, since the error is logged while
        // the file is being loaded.
        engine::Log::Capture log;
        PurchaseJournal journal(path());
        EXPECT_TRUE(journal.orders().empty());
        EXPECT_TRUE(log.containsError("kept as " + path() + ".damaged"));
        std::ifstream aside(path() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.text) << "kept as it was";
        EXPECT_TRUE(journal.ask(1));
        EXPECT_TRUE(fs::exists(path()));
    }
}

TEST_F(Journal, UnreadableOrdersAreLeftOutAndTheOthersKept) {
    // Ids 3 and 7 survive. The others fail on an unknown state, an id that is a string, a negative
    // product and an entry that is no object. Id 7 is kept although its diamondsBefore does not
    // fit 32 bits.
    write(R"({"next": 9, "orders": [
        {"id": 3, "product": 4, "state": "paid", "diamondsBefore": 12},
        {"id": 4, "product": 5, "state": "refunded"},
        {"id": "5", "product": 6, "state": "asked"},
        {"id": 6, "product": -2, "state": "asked"},
        {"id": 7, "product": 8, "state": "asked", "diamondsBefore": 99999999999},
        "an order"
    ]})");
    engine::Log::Capture log;
    PurchaseJournal journal(path());
    ASSERT_EQ(journal.orders().size(), 2u);
    EXPECT_EQ(journal.paid().at(0).id, 3);
    EXPECT_EQ(journal.paid().at(0).diamondsBefore, 12);
    ASSERT_NE(journal.asked(8), nullptr);
    int leftOut = 0;
    // Each comparison adds 0 or 1, so this counts log lines: one for each of the four entries
    // refused.
    for (const auto& line : log.lines()) leftOut += line.text.find("left out") != std::string::npos;
    EXPECT_EQ(leftOut, 4);
    PurchaseJournal::Order o;
    ASSERT_TRUE(journal.ask(1, &o));
    // The highest id in the file is 7, so counting on from the orders alone would give 8; the 9
    // can only come from "next".
    EXPECT_EQ(o.id, 9) << "the stored next id holds";
}

TEST_F(Journal, SomethingElseInItsPlaceIsLeftAloneAndNoOrderIsRecorded) {
    // A folder at the journal's own path can be neither read nor replaced as a file. ask() must
    // then return false, because an order that cannot be stored must not be started.
    fs::create_directories(path());
    engine::Log::Capture log;
    PurchaseJournal journal(path());
    EXPECT_FALSE(journal.usable());
    EXPECT_FALSE(journal.ask(2));
    EXPECT_TRUE(fs::is_directory(path()));
    EXPECT_FALSE(fs::exists(path() + ".damaged"));
    EXPECT_TRUE(log.containsError("left alone"));
}

}  // namespace
