/*
 * Turns a tap into the facility-list event when the office is the first station object hit. Taps
 * begun over the interface or during the guide are dropped.
 */
#include "station/OfficeCom.h"

#include "content/UiNames.h"

namespace PassengerOrvellan {

void OfficeCom::OnTapped(const PointerActionInfo& pointer) {
    if (pointer.startedOverUI || GuideRunning()) return;
    for (const engine::RaycastHit& hit : TapHits(pointer.currentPosition)) {
        engine::SceneObject& object = HitObject(hit);
        if (TakesOwnTaps(object)) return;
        // Hits without a BaseCom are passed over.
        if (!object.getComponent<BaseCom>()) continue;
        if (object.getComponent<OfficeCom>()) Announce(UiNames::Event::GoToFacility, sceneObject());
        return;
    }
}

}  // namespace PassengerOrvellan
