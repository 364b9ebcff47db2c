// BaseCom: what the facility, building and office components share: the
// configuration id, the service progress indicator each of their counters
// copies for itself, and the world-space canvas the copies go under. The tap
// helpers of the three live here too: a tap arrives from the input controller
// as a pointer record, is turned into a ray through the main camera, and
// leaves as a string-named game event with the tapped component's object as
// its source.
#pragma once

#include <string_view>
#include <vector>

#include "camera/PointerInfo.h"
#include "engine/Component.h"
#include "engine/RaycastHit.h"
#include "engine/SceneObject.h"
#include "ui/Signal.h"

namespace PassengerOrvellan {

class BaseCom : public engine::Component {
public:
    engine::ObjectRef progressTemplate;
    engine::ObjectRef GameWorldCanvas;
    int ConfigID = 0;

    int getID() const { return ConfigID; }
    engine::SceneObject* GetProgressTemplate() const { return progressTemplate.get(); }
    engine::SceneObject* GetGameWorldCanvas() const { return GameWorldCanvas.get(); }

    virtual void OnTapped(const PointerActionInfo& pointer) = 0;

    // What a tap needs of the rest of the game, each with a plain answer when
    // the part is absent (no tutorial: no guide runs and the camera stands
    // still; no popup queue: no popup is visible).
    static bool GuideRunning();
    static bool CameraStandsStill();
    static bool AnyPopupVisible();
    // Every hit of a ray from the main camera through the screen point, in
    // the physics query's order; none without a main camera.
    static std::vector<engine::RaycastHit> TapHits(const glm::vec2& screenPosition);
    // The scene object of a hit's collider.
    static engine::SceneObject& HitObject(const engine::RaycastHit& hit);
    // The object takes its own taps (a VIP car, a courier van at its stop, a
    // vending machine): a tap through it opens nothing behind it.
    static bool TakesOwnTaps(const engine::SceneObject& object);
    // Logs the tap and sends the event with this component's object as source.
    void Announce(std::string_view eventName, const engine::SceneObject& logged);

protected:
    // Subscribes OnTapped to the input controller's taps on the first frame,
    // when there is one, and unsubscribes when destroyed.
    void SubscribeTaps();
    void UnsubscribeTaps();

private:
    ui::Connection tapToken_ = 0;
};

}  // namespace PassengerOrvellan
