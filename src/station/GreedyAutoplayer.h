// An eager new player, for pacing runs of the station. On offer: the next
// facility in the table's order, a level of any track of an open facility, a
// hall's next machine or a machine's level, and a level of any park track.
// Whenever it can afford something it buys the cheapest offer (ties: unlock,
// then facility track, then machine, then park), through the progress
// manager's own operations and under the screens' rules (money greater than
// the cost; a new machine at money equal to its price). Before buying it
// claims every finished task the way the task screen and the main screen's
// new-task badge do: the award paid, then the task completed. Given an ad
// watcher, it watches every rewarded video it is offered; it taps every courier
// van and vending machine that offers its bonus; it never buys products. Each purchase and award is kept with
// its game time.
//
// Told to choose by payback instead, it plays the player who optimises: among
// every offer, affordable or not, it takes the one that repays itself soonest,
// counting the wait to afford it (the wait at today's income plus its cost over
// the income it adds, by the income the top bar shows; an unlock counts three
// times its first-level income, for what it opens after; a price level counts
// with the levels up to the facility's next stage, whose price step it leads
// to). When that offer is
// not yet affordable it saves for it, buying meanwhile only what pays itself
// back before the savings would be complete (it brings the saved-for offer
// nearer) and the chores that add no income of their own (queue places, the
// park) while they cost under ten seconds of income.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "economy/BigInteger.h"
#include "station/StationBonusTaps.h"

namespace PassengerOrvellan {

class GreedyAutoplayer {
public:
    enum class Choice { Cheapest, Payback };
    void setChoice(Choice choice) { choice_ = choice; }
    Choice choice() const { return choice_; }

    struct Purchase {
        double second = 0;
        std::string what;  // "unlock facility 2", "facility 1 track 0 -> 5", "building 0 machine 2", ...
        BigInteger cost;
    };
    struct Award {
        double second = 0;
        std::string what;  // "task 4", "new task 2"
        BigInteger money;  // the money paid (0 for a diamond award)
        int diamonds = 0;
    };

    // What a claimer paid for one claim: "task 4", "new task 2", ...
    struct Claim {
        std::string what;
        BigInteger money;
        int diamonds = 0;
    };
    // Claims every finished task, new task and offer there is now.
    using Claimer = std::function<std::vector<Claim>()>;
    // With the screens running, a claimer that taps them (screens/ScreenClaims.h)
    // claims for this player; without one it pays the awards itself, under the
    // same rules.
    void setClaimer(Claimer claimer) { claimer_ = std::move(claimer); }

    // Rewarded videos this player was offered (a position showing a live video choice when it looked).
    struct AdTally {
        int offered = 0;
        // The time-limited task's video was tapped in the popup now open; and
        // the task whose video did not pay: the player leaves its triple alone.
        bool timeLimitedTried = false;
        int timeLimitedGivenUp = 0;
    };
    // Watches the video of every position that offers one (screens/ScreenClaims.h), before the claims.
    using AdWatcher = std::function<void(AdTally&)>;
    void setAdWatcher(AdWatcher watcher) { adWatcher_ = std::move(watcher); }
    // Plays the tutorial's view where it shows (screens/GuideTapper.h); true
    // while the tutorial holds the player, who then buys and claims nothing.
    using GuidePlayer = std::function<bool()>;
    void setGuidePlayer(GuidePlayer player) { guidePlayer_ = std::move(player); }
    // Whether it taps the couriers and vending machines (on unless told otherwise).
    void setTapsBonuses(bool taps) { tapsBonuses_ = taps; }
    const AdTally& Ads() const { return ads_; }

    // Follows the tutorial while it shows; else claims what is finished, then
    // buys while something is affordable (at most a few dozen purchases a call).
    void Play(double gameSecond);
    // Awards claimed by kind: ordinary tasks ("task N") and new tasks ("new task N").
    int TasksClaimed() const;
    int NewTasksClaimed() const;

    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const std::vector<Award>& Awards() const { return awards_; }
    const BigInteger& Spent() const { return spent_; }
    // The money the claimed awards paid.
    const BigInteger& Awarded() const { return awarded_; }
    // The game second at which a facility was unlocked by this player, or -1.
    double UnlockedAt(int facility) const;
    // The longest stretch of game time without a purchase, from the first
    // purchase to the given second (the end of the run) or to the moment
    // nothing was left to buy, whichever came first.
    double LongestWait(double untilSecond) const;
    // The game second at which every track, machine and unlock was bought,
    // or -1 while something is still on offer.
    double SoldOutAt() const { return soldOutAt_; }

    // The price of a building's next machine, by the machines built so far.
    static BigInteger MachinePrice(int built);

private:
    // The tie order of equal costs.
    enum class Kind { Unlock, Track, NewMachine, MachineLevel, Park };
    struct Offer {
        BigInteger cost;
        Kind kind = Kind::Unlock;
        int id = 0;
        int index = 0;
    };
    std::vector<Offer> Offers() const;
    bool Cheapest(Offer& best) const;
    // The offer to buy next by payback: false when nothing is on offer. `affordable`
    // tells whether it can be bought now (else the player saves for it).
    bool QuickestPayback(Offer& best, bool& affordable) const;
    // The income a second the offer would add, by the formulas the top bar reads.
    static BigInteger IncomeGain(const Offer& offer);
    static std::pair<double, double> ToNextStage(const Offer& offer);
    // The most price levels the optimising player looks ahead to a stage.
    static constexpr int kStageLookAhead = 50;
    static bool Affordable(const Offer& offer, const BigInteger& money);
    void Buy(const Offer& offer, double gameSecond);
    void ClaimAwards(double gameSecond);
    void Pay(const std::string& what, int awardType, const std::string& amount, double gameSecond);

    Choice choice_ = Choice::Cheapest;
    StationBonusTaps bonuses_;  // couriers and vending machines, tapped when ready
    bool tapsBonuses_ = true;
    Claimer claimer_;
    AdWatcher adWatcher_;
    GuidePlayer guidePlayer_;
    AdTally ads_;
    void NoteSoldOut(double gameSecond);

    std::vector<Purchase> purchases_;
    double soldOutAt_ = -1;
    std::vector<Award> awards_;
    std::vector<std::pair<int, double>> unlocked_;
    BigInteger spent_;
    BigInteger awarded_;
    static constexpr double kLookInterval = 0.5;  // game seconds between looks at the offers
    static constexpr double kChoreSeconds = 10;   // of income: what a chore may cost to be bought by payback
    double nextLook_ = 0;
};

}  // namespace PassengerOrvellan
