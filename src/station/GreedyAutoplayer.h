// An eager new player, for pacing runs of the station: whenever it can afford
// something it buys the cheapest of what is on offer (the next facility, a
// level of any track of an open facility or of the park, a machine or a
// machine's level), through the progress manager's own operations and under
// the screens' rules (money greater than the cost; a new machine at money
// equal to its price). It never watches ads and never buys products. Each
// purchase is kept with its game time.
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
    bool Cheapest(Offer& best) const;
    void Buy(const Offer& offer, double gameSecond);

    std::vector<Purchase> purchases_;
    std::vector<std::pair<int, double>> unlocked_;
    BigInteger spent_;
};

}  // namespace PassengerOrvellan
