// The eager player of the pacing runs, on the small content fixture (every
// unlock there costs 1000, as does the first price level of facility 1): it
// buys the cheapest offer under the screens' money rule, prefers an unlock on
// equal costs, claims every finished task with its award and leaves the
// unfinished ones.
#include <gtest/gtest.h>

#include <algorithm>

#include "progress/GameDataJson.h"
#include "station/GreedyAutoplayer.h"
#include "support/EconTestEnv.h"

namespace {

using PassengerOrvellan::BigInteger;
using PassengerOrvellan::GreedyAutoplayer;

class Autoplayer : public EconTestEnv {
protected:
    void SetUp() override {
        EconTestEnv::SetUp();
        domain().guideStepId = -1;
        // No finished task unless a case sets one up.
        domain().newTask = {};
        domain().tasks.clear();
    }
    void setMoney(long long m) { domain().currency.money = BigInteger(m); }
    std::vector<std::string> bought() const {
        std::vector<std::string> out;
        for (const auto& p : player.Purchases()) out.push_back(p.what);
        return out;
    }
    GreedyAutoplayer player;
};

TEST_F(Autoplayer, BuysTheCheapestOfferAndOnEqualCostsTheUnlock) {
    struct Case {
        long long money;
        std::vector<std::string> bought;
    };
    // 1000 buys either the next facility or a price level of facility 1: the unlock
    // goes first, and then the first price level it opened (500); money must exceed
    // the cost, as on the screens.
    const Case cases[] = {
        {999, {}},
        {1000, {}},
        {1001, {"unlock facility 2"}},
        {1501, {"unlock facility 2", "facility 2 track 0 -> 2"}},
    };
    const auto fresh = domain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        domain() = fresh;
        player = GreedyAutoplayer();
        setMoney(c.money);
        player.Play(0);
        EXPECT_EQ(bought(), c.bought);
        EXPECT_EQ(gdm().GetMoney(), BigInteger(c.money) - player.Spent());
        for (const auto& p : player.Purchases()) EXPECT_EQ(p.second, 0.0);
    }
}

TEST_F(Autoplayer, EachPurchaseIsTheCheapestOnOfferAndMoneyNeverGoesBelowZero) {
    setMoney(5'000'000);
    for (int second = 0; second < 4; ++second) player.Play(second);
    ASSERT_GT(player.Purchases().size(), 20u);
    EXPECT_GE(gdm().GetMoney(), BigInteger(0));
    EXPECT_EQ(gdm().GetMoney(), BigInteger(5'000'000) - player.Spent());
    // Costs only grow with a purchase, so the run of costs is bought from the bottom:
    // no purchase is dearer than one made after it, except where a purchase opened
    // something cheaper (a new machine or facility brings its first levels).
    const auto& all = player.Purchases();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const bool opened =
            all[i - 1].what.rfind("unlock", 0) == 0 ||
            (all[i - 1].what.find("machine") != std::string::npos && all[i - 1].what.find("->") == std::string::npos);
        if (!opened) {
            EXPECT_LE(all[i - 1].cost, all[i].cost) << all[i - 1].what << " before " << all[i].what;
        }
    }
    EXPECT_FALSE(gdm().IsLockFacilityById(2));
}

TEST_F(Autoplayer, ClaimsFinishedTasksWithTheirAwardsAndLeavesTheOthers) {
    // Ordinary task 3 (facility 5 at level 5) is done, task 1 (50 served there) is not;
    // task 10 pays 20 diamonds for facility 2 at level 15; new task 1 (facility 1 at level 2) is done.
    setLevels(5, 5, 1, 1);
    setLevels(2, 15, 1, 1);
    domain().tasks = {Core::Utilities::TaskDomain(1), Core::Utilities::TaskDomain(3), Core::Utilities::TaskDomain(10)};
    setLevels(1, 2, 1, 1);
    domain().newTask = Core::Utilities::TaskDomain(1);
    setMoney(0);
    const int diamonds = gdm().GetDiamond();
    player.Play(0);

    std::vector<std::string> claimed;
    for (const auto& a : player.Awards()) claimed.push_back(a.what);
    EXPECT_EQ(claimed, (std::vector<std::string>{"task 3", "task 10", "new task 1"}));
    EXPECT_EQ(player.Awarded(), BigInteger(2000));
    EXPECT_EQ(gdm().GetDiamond(), diamonds + 20);
    const auto& done = domain().completedTaskIds;
    EXPECT_NE(std::find(done.begin(), done.end(), 3), done.end());
    EXPECT_NE(std::find(done.begin(), done.end(), 10), done.end());
    EXPECT_EQ(std::find(done.begin(), done.end(), 1), done.end()) << "task 1 is not finished";
    EXPECT_EQ(domain().newTask.id, 2) << "the chain moves on";
    EXPECT_EQ(gdm().GetMoney(), BigInteger(2000) - player.Spent()) << "the awards paid for the purchases";

    // A claimed task is never paid twice.
    const auto awards = player.Awards().size();
    player.Play(1);
    EXPECT_EQ(player.Awards().size(), awards);
}

// The player who optimises, on the same fixture: a hall's second machine
// (10,000) adds 340 a second and repays itself in half a minute, while the
// shops' levels and unlocks there take many minutes to repay. With 3,000 it
// saves for the machine and buys nothing, where the eager player spends it all
// on the shop; with 20,000 it buys two machines. Weighing an offer moves no
// level for good: the record is as it was.
TEST_F(Autoplayer, ByPaybackSavesForWhatRepaysSoonestAndWeighsWithoutChangingTheRecord) {
    struct Case {
        long long money;
        std::vector<std::string> bought;
        long long incomeAfter;
    };
    const Case cases[] = {
        {3000, {}, 263},
        {20000, {"building 0 machine 2", "building 1 machine 2"}, 943},
    };
    const auto fresh = domain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        domain() = fresh;
        setMoney(c.money);
        // What a purchase moves (the claims refresh the tasks, which is not the weighing's doing).
        auto owned = [this] {
            const auto j = Core::Utilities::toJson(domain());
            return j.at("facilities").dump() + j.at("buildDomains").dump() + j.at("currency").dump();
        };
        const auto before = owned();
        player = GreedyAutoplayer();
        player.setChoice(GreedyAutoplayer::Choice::Payback);
        player.Play(0);
        EXPECT_EQ(bought(), c.bought);
        EXPECT_EQ(gdm().GetTotalEarnTotalPerS(), BigInteger(c.incomeAfter));
        if (c.bought.empty()) {
            EXPECT_EQ(owned(), before);
        }
    }
    // The eager player, given the same 3,000, spends it on the shop.
    domain() = fresh;
    setMoney(3000);
    player = GreedyAutoplayer();
    player.Play(0);
    EXPECT_EQ(bought().size(), 4u);
}

}  // namespace
