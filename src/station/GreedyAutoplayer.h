// An eager new player, for pacing runs of the station. On offer: the next
// facility in the table's order, a level of any track of an open facility or
// of the park, a hall's next machine or a machine's level. It goes for the
// offer that pays soonest (the wait until it can afford it plus cost / extra
// income per second, a new facility counting three times its first income)
// and buys it the moment it can, through the progress manager's own
// operations and under the screens' rules (money greater than the cost; a new
// machine at money equal to its price). Buying merely the cheapest would raise
// the bus hall's price track for ever and never save up for a shop. It never
// watches ads and never buys products. Each purchase is kept with its game time.
#pragma once

#include <string>
#include <vector>

#include "economy/BigInteger.h"

namespace PassengerOrvellan {

class GreedyAutoplayer {
public:
    struct Purchase {
        double second = 0;
        std::string what;  // "unlock facility 2", "facility 1 track 0 -> 5", "building 0 machine 2", ...
        BigInteger cost;
    };

    // Buys while something is affordable (at most a few dozen purchases a call).
    void Play(double gameSecond);

    const std::vector<Purchase>& Purchases() const { return purchases_; }
    const BigInteger& Spent() const { return spent_; }
    // The game second at which a facility was unlocked by this player, or -1.
    double UnlockedAt(int facility) const;

    // The price of a building's next machine, by the machines built so far.
    static BigInteger MachinePrice(int built);

private:
    struct Offer {
        BigInteger cost;
        bool atEqual = false;  // affordable with money equal to the cost
        int kind = 0;          // 0 unlock, 1 facility track, 2 new machine, 3 machine level
        int id = 0;
        int index = 0;
    };
    std::vector<Offer> Offers() const;
    double Gain(const Offer& offer) const;
    bool Best(Offer& best) const;
    void Buy(const Offer& offer, double gameSecond);

    std::vector<Purchase> purchases_;
    std::vector<std::pair<int, double>> unlocked_;
    BigInteger spent_;
};

}  // namespace PassengerOrvellan
