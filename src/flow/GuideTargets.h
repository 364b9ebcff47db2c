// The interface elements the tutorial guide's finger walks to, by guide step:
// the screens register their buttons as they show them (facility 1's close
// button as 13 and its first track's button as 12 while the forced steps run,
// facility 2's buy button as 103, a hall's build button as 23 or 28), and the
// guide reads the target of its current step (its FingerGoDic).
//
// One per run, made on first use. An entry holds its widget weakly: a target
// whose widget was destroyed reads as none. Registering a step again replaces
// the earlier target.
#pragma once

#include <cstddef>
#include <map>

#include "engine/SceneObject.h"
#include "util/SingletonBase.h"

namespace PassengerOrvellan {

class GuideTargets : public Core::Utilities::SingletonBase<GuideTargets> {
public:
    void setTarget(int stepId, const engine::SceneObject& target);
    // The widget registered for the step, or null (none, or destroyed since).
    engine::SceneObject* target(int stepId) const;
    // Steps registered, their widgets alive or not.
    std::size_t size() const { return targets_.size(); }
    void clear() { targets_.clear(); }

private:
    friend class Core::Utilities::SingletonBase<GuideTargets>;
    GuideTargets() = default;
    void Init() {}

    std::map<int, engine::ObjectRef> targets_;
};

}  // namespace PassengerOrvellan
