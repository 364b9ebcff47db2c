/*
 * Maps guide step numbers to widget references; lookups use find, so asking for an unregistered
 * step adds no entry.
 */
#include "flow/GuideTargets.h"

namespace PassengerOrvellan {

void GuideTargets::setTarget(int stepId, const engine::SceneObject& target) { targets_[stepId] = &target; }

engine::SceneObject* GuideTargets::target(int stepId) const {
    const auto it = targets_.find(stepId);
    return it == targets_.end() ? nullptr : it->second.get();
}

}  // namespace PassengerOrvellan
