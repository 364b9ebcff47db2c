// What the advertising manager asks of the game around it: the double
// earnings' record in the player's progress and what a grant or a watched
// video moves there. The session gives one over the progress manager
// (flow/SessionAdHost); without one the manager keeps the record itself, in
// memory, and nothing else moves.
#pragma once

namespace PassengerOrvellan {

class AdHost {
public:
    virtual ~AdHost() = default;
    // Seconds of double earnings left and the number of grants so far.
    virtual float DoubleEarnTime() const = 0;
    virtual void SetDoubleEarnTime(float seconds) = 0;
    virtual int DoubleEarnCount() const = 0;
    virtual void SetDoubleEarnCount(int count) = 0;
    // A period was granted (the record already holds it); every third grant
    // brings the diamond bonus.
    virtual void DoubleEarnGranted(bool diamondBonus) = 0;
    // Double earnings ran out: the record is kept.
    virtual void DoubleEarnEnded() = 0;
    // A rewarded video was watched to its end (the time-limited task that counts videos).
    virtual void RewardedVideoWatched() = 0;
};

}  // namespace PassengerOrvellan
