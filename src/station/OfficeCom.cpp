/*
 * Answers a tap by going through its ray hits in order and letting the first object with a BaseCom
 * decide; hits without one are passed over.
 */
#include "station/OfficeCom.h"

namespace PassengerOrvellan {

void OfficeCom::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || GuideRunning()) return;
    for (const engine::RaycastHit& hit : TapHits(pointer.currentPosition)) {
        engine::SceneObject& object = HitObject(hit);
        if (!object.getComponent<BaseCom>()) continue;
        if (object.getComponent<OfficeCom>()) Announce("GoTo Facility", sceneObject());
        return;
    }
}

}  // namespace PassengerOrvellan
