/*
 * Builds the objects the guide manager points at, after the station's buildings exist, since it
 * finds them by searching the scene. A building found for a tutorial step gets a hidden pin, which
 * goes into the guide's marker list, and where the step opens a screen the building itself is
 * registered with GuideTargets. Plain ground-level points are then added as targets for flights
 * outside the tutorial. A building that is not there is passed over, so the remaining ones are
 * still wired.
 */
#include "station/GuidePoints.h"

#include <string>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Shape.h"
#include "flow/GuideTargets.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "station/GuideManager.h"
#include "station/OfficeCom.h"

namespace PassengerOrvellan {

namespace {

constexpr float kPinHeight = 3.0f;  // over the roof
constexpr engine::Colour kPinGold = engine::Colour::rgb(0xFFB020);

// The middle of the object's footprint and the top of its collider, or its position.
glm::vec3 topOf(const engine::SceneObject& o) {
    // The collider gives the visible middle and roof even where the object's own origin lies
    // elsewhere, such as at a corner.
    if (const auto* box = o.getComponentInChildren<engine::BoxCollider>(true)) {
        const engine::Bounds b = box->worldBounds();
        return {b.center.x, b.max().y, b.center.z};
    }
    return o.transform().position();
}

// A gold pin: a ball over a slim point, hidden until the guide shows it.
engine::SceneObject& pin(engine::SceneObject& parent, const std::string& name, const glm::vec3& at) {
    // Both shapes hang under the marker, so one setActive call shows or hides the whole pin.
    engine::SceneObject& marker = engine::createObject(name, &parent);
    marker.transform().setPosition(at + glm::vec3(0.0f, kPinHeight, 0.0f));
    auto& head = engine::createObject("Head", &marker).addComponent<engine::Shape>();
    head.kind = engine::ShapeKind::Ball;
    head.size = glm::vec3(3.2f);
    head.offset = glm::vec3(0.0f, 5.2f, 0.0f);
    head.colour = kPinGold;
    head.castShadow = false;
    auto& point = engine::createObject("Point", &marker).addComponent<engine::Shape>();
    point.kind = engine::ShapeKind::Prism;
    point.sides = 6;
    point.size = glm::vec3(0.9f, 4.0f, 0.9f);
    point.colour = kPinGold;
    marker.setActive(false);
    return marker;
}

// The component type is part of the lookup because facilities and halls are numbered separately:
// id 0 is the park among facilities and hall 0 among buildings. The result is null when no
// component has the id.
template <class Com>
engine::SceneObject* stationObject(int id) {
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        for (Com* com : root->getComponentsInChildren<Com>(true))
            if (com->ConfigID == id) return &com->sceneObject();
    return nullptr;
}

engine::SceneObject* office() {
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        if (auto* com = root->getComponentInChildren<OfficeCom>(true)) return &com->sceneObject();
    return nullptr;
}

}  // namespace

GuideManager& AddGuideToStation() {
    engine::SceneObject& root = engine::createObject("GuideManager");
    GuideManager& guide = root.addComponent<GuideManager>();
    engine::SceneObject& markers = engine::createObject("GuideMarkers", &root);
    auto& targets = GuideTargets::instance();

    // The steps that look at a building: the step id of its marker, the building, and the
    // step whose tap opens the building's screen (0: none).
    struct Look {
        int marker;
        engine::SceneObject* building;
        int opens;
        const char* what;
    };
    // The marker step and the opening step can differ: the park's pin belongs to step 15 while the
    // tap that opens its screen is step 16. For facility 1 and the office one step does both.
    const Look looks[] = {
        {11, stationObject<FacilityCom>(1), 11, "facility 1"},
        {15, stationObject<FacilityCom>(0), 16, "the park"},
        {21, stationObject<BuildingCom>(0), 22, "hall 0"},
        {26, stationObject<BuildingCom>(1), 27, "hall 1"},
        {102, office(), 102, "the office"},
        {104, stationObject<FacilityCom>(2), 0, "facility 2"},
    };
    for (const Look& l : looks) {
        if (!l.building) {
            engine::Log::error(std::string("GuideManager: the station has no ") + l.what + "; the tutorial's step " +
                               std::to_string(l.marker) + " has nothing to point at");
            continue;
        }
        guide.CameraPanTo.push_back(
            {l.marker, &pin(markers, "Marker_" + std::to_string(l.marker), topOf(*l.building))});
        // The tap target is the building, not its pin.
        if (l.opens != 0) targets.setTarget(l.opens, *l.building);
    }
    // Without an office the hint marker stays empty, which the guide manager checks for before
    // using it.
    if (engine::SceneObject* o = office()) guide.hintMarker = &pin(markers, "NextFacilityHint", topOf(*o));

    // Outside the tutorial the camera flies to facilities by id and to halls by
    // 210 + id: to the middle of each one's footprint.
    engine::SceneObject& points = engine::createObject("CameraPoints", &root);
    // Uses the footprint's middle but drops the roof height, so the target lies at ground level.
    // It is an object of its own because a target is a scene object, not a bare position.
    const auto cameraPoint = [&](int id, const engine::SceneObject& building) {
        engine::SceneObject& at = engine::createObject("CameraPoint_" + std::to_string(id), &points);
        glm::vec3 p = topOf(building);
        p.y = 0.0f;
        at.transform().setPosition(p);
        guide.SetNormalTarget(id, at);
    };
    // Ids with no facility in the scene are skipped without a log entry; a message for one of them
    // finds no target.
    for (int id = 0; id <= 20; ++id)
        if (engine::SceneObject* f = stationObject<FacilityCom>(id)) cameraPoint(id, *f);
    // Halls 0 to 2 become targets 210 to 212, clear of the facility ids 0 to 20.
    for (int id = 0; id < 3; ++id)
        if (engine::SceneObject* b = stationObject<BuildingCom>(id)) cameraPoint(210 + id, *b);
    return guide;
}

}  // namespace PassengerOrvellan
