// What a headless run of the station did, gathered frame by frame: each
// facility's and building's served agents and credited money (from its
// counters), the most passengers at once, the longest time any agent stood
// still and where, and one sample a game minute for the status line and the
// run's timeline. Read by `station run` and the station's scenario tests.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/BigInteger.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

namespace Objects {
class Counter;
}
namespace VirtualNodes {
class VirtualNode;
}

class StationRunStats {
public:
    struct Tally {
        int served = 0;
        BigInteger earned;
    };
    struct Minute {
        int minute = 0;
        BigInteger money;
        BigInteger incomePerSecond;
        BigInteger credited;  // by the counters, since the run began
        // The income the top bar showed, averaged over the minute's frames: the
        // estimate, doubled while double earnings ran (0 for a minute away).
        double shownPerSecond = 0;
        bool present = true;  // false for a minute the game spent away (no frame in it)
        int passengers = 0;
        int cars = 0;
        int carsArrived = 0;                  // cars that came into the park (through its barrier) in this minute
        float carPerMinute = 0.0f;            // the car flow the park's page listed, on average over the minute
        std::map<int, int> servedByFacility;  // facility id -> agents served so far
    };

    // Finds the station's counters (again, when facilities were unlocked since).
    void Attach();
    // After each frame, with the game time at its end.
    void Observe(double gameSeconds, float step);

    std::map<int, Tally> Facilities() const;  // by facility id
    std::map<int, Tally> Buildings() const;   // by building id
    BigInteger Credited() const;

    // Where the rules make an agent wait as long as it takes: a car in a
    // parking bay until a traveller comes back to it, a visitor at its stop.
    bool IsRuleGivenWait(const std::string& node) const;

    int maxPassengers = 0;
    // The longest standstill anywhere but at a rule-given wait.
    double maxStandstillSeconds = 0;
    std::string maxStandstillNode;
    // The longest standstill at each node, rule-given waits included.
    std::map<std::string, double> standstillByNode;
    std::vector<Minute> timeline;
    // The game second at which a counter first credited money, or -1.
    double firstCreditSeconds = -1;

    // The status line of a sample.
    static std::string StatusLine(const Minute& m);

private:
    // Where an agent last moved, and since when it has stood there; with the
    // node it stood at when last looked at and that node's longest standstill.
    struct Still {
        int id = 0;
        glm::vec3 position{0.0f};
        double since = 0;
        const VirtualNodes::VirtualNode* node = nullptr;
        double* atNode = nullptr;
    };
    Minute Sample(int minute) const;
    // The top bar's income times the frame's step, summed over this minute's frames.
    double shownSum_ = 0;
    double shownSeconds_ = 0;
    // One registry's agents, in id order as it keeps them, against what was
    // seen of them after the last frame (kept, in the same order).
    template <class Registry>
    void Watch(const Registry& entities, std::vector<Still>& kept, double gameSeconds);

    static inline const std::string kNowhere = "(no node)";

    std::vector<engine::ComponentRef<Objects::Counter>> counters_;
    std::set<std::string> ruleGivenWaits_;
    std::vector<Still> stillPassengers_, stillVehicles_, stillNext_;  // in id order
    int nextMinute_ = 1;
    int parkServedBefore_ = 0;                   // cars through the park's barrier up to the last sample
    double listedCars_ = 0, listedSeconds_ = 0;  // the listed car flow times the frames' time, this minute
    double lastObserved_ = 0;                    // the game second of the last frame observed
};

}  // namespace PassengerOrvellan
