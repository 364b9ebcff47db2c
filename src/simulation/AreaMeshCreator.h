// AreaMeshCreator: the area of a node, where agents pick their destination
// points. Authored as an outline (the child objects of outSidePointsParent,
// in order), split into triangles by ear clipping when the area is created;
// at run time only the stored triangles are used.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "simulation/MeshObject.h"

namespace PassengerOrvellan::MeshCreator {

class AreaMeshCreator : public engine::Cloneable<AreaMeshCreator> {
public:
    MeshObject meshObject;
    engine::ObjectRef outSidePointsParent;

    // The outline points' world positions.
    std::vector<glm::vec3> GetPoints() const;
    // Sets every outline point's local height to 0.
    void ForcePointsFlat();
    // The object holding the outline points, made (as "pointsCenter") when missing.
    engine::SceneObject& pointsCenter();
    // Triangulates the outline into meshObject (area-local coordinates). An
    // outline that gives no triangles is logged; the area then stays empty and
    // its node falls back to its position.
    void CreateMesh();

    // A uniformly random point of the area, in world coordinates; the object's
    // position when the area has no triangles.
    glm::vec3 GetRandomPoint() const;

    void onCreate() override;
    std::string_view typeName() const override { return "AreaMeshCreator"; }
};

}  // namespace PassengerOrvellan::MeshCreator
