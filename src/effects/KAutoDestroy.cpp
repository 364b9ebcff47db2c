/*
 * Hands the delay to engine::destroy at start, keeping no countdown itself.
 */
#include "effects/KAutoDestroy.h"

#include "engine/SceneObject.h"

namespace PassengerOrvellan {

void KAutoDestroy::start() { engine::destroy(&sceneObject(), destroyAfterTime); }

}  // namespace PassengerOrvellan
