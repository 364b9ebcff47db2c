// Areas: ear-clipping of authored outlines and uniformly random points in them.
#include <gtest/gtest.h>

#include <algorithm>

#include "SimulationFixture.h"
#include "simulation/AreaMeshCreator.h"
#include "simulation/Triangulator.h"

using namespace simtest;
using PassengerOrvellan::MeshCreator::AreaMeshCreator;
using PassengerOrvellan::MeshCreator::Triangle;
using PassengerOrvellan::MeshCreator::Triangulator;

namespace {

// An L-shaped hall (area 12): the concave corner is where naive fans fail.
const std::vector<glm::vec2> kL = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}};

// The L is the 4x4 box without its corner square beyond x = 2 and z = 2: (3, 0, 1) is inside, (3,
// 0, 3) is not. The tolerance lets points on an edge pass despite rounding, and y is ignored.
bool insideL(const glm::vec3& p) {
    const float e = 1e-4f;
    const bool inBox = p.x >= -e && p.x <= 4 + e && p.z >= -e && p.z <= 4 + e;
    const bool inCutOut = p.x > 2 + e && p.z > 2 + e;
    return inBox && !inCutOut;
}

class Areas : public SimulationTest {
protected:
    // Outline points are 2D, so their second coordinate becomes z on the ground, relative to `at`.
    // The points' parent has to be set before CreateMesh runs.
    AreaMeshCreator& area(const std::vector<glm::vec2>& outline, const glm::vec3& at) {
        auto& object = engine::createObject("Area", &hallObject());
        object.transform().localPosition = at;
        auto& points = engine::createObject("Outline", &object);
        for (const auto& p : outline) engine::createObject("P", &points).transform().localPosition = {p.x, 0, p.y};
        auto& a = object.addComponent<AreaMeshCreator>();
        a.outSidePointsParent = &points;
        a.CreateMesh();
        return a;
    }
};

}  // namespace

TEST_F(Areas, OutlinesOfEitherWindingSplitIntoTrianglesCoveringTheirArea) {
    std::vector<glm::vec2> reversed(kL.rbegin(), kL.rend());
    const std::vector<glm::vec2>* outlines[] = {&kL, &reversed};
    for (const auto* outline : outlines) {
        const auto indices = Triangulator(*outline).Triangulate();
        // Ear-clipping n corners leaves n - 2 triangles: 6 corners give 4 triangles, 12 indices.
        ASSERT_EQ(indices.size(), 3 * (outline->size() - 2));
        float sum = 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const auto& a = (*outline)[indices[i]];
            const auto& b = (*outline)[indices[i + 1]];
            const auto& c = (*outline)[indices[i + 2]];
            sum += Triangle(glm::vec3(a.x, 0, a.y), glm::vec3(b.x, 0, b.y), glm::vec3(c.x, 0, c.y)).area;
        }
        // Triangle areas carry no sign, so overlaps or spills into the cut-out add up instead of
        // cancelling: a fan from (4, 0) would give 2 + 2 + 4 + 8 = 16.
        EXPECT_NEAR(sum, 12.0f, 1e-4f);
    }
    // Half the perimeter is 6, and sqrt(6 * 3 * 2 * 1) = 6.
    EXPECT_FLOAT_EQ(Triangle(glm::vec3(0, 0, 0), glm::vec3(3, 0, 0), glm::vec3(0, 0, 4)).area, 6.0f)
        << "Heron's formula, a 3-4-5 triangle";
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 1}}).Triangulate().empty());
    EXPECT_TRUE(Triangulator({{0, 0}, {1, 0}, {2, 0}}).Triangulate().empty()) << "a flat outline";
}

TEST_F(Areas, RandomPointsFallInsideTheOutlineInWorldCoordinatesSpreadByArea) {
    AreaMeshCreator& hallArea = area(kL, {10, 0, 20});
    EXPECT_NEAR(hallArea.meshObject.completeArea, 12.0f, 1e-4f);
    int inLeg = 0;  // the 2x2 square at x in [2, 4], z in [0, 2]: a third of the area
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = hallArea.GetRandomPoint() - glm::vec3(10, 0, 20);
        ASSERT_TRUE(insideL(p)) << p.x << "," << p.z;
        if (p.x > 2 && p.z < 2) ++inLeg;
    }
    // The tolerance is about three and a half standard deviations for 3000 draws (roughly 0.0086
    // each).
    EXPECT_NEAR(inLeg / double(n), 4.0 / 12.0, 0.03);
}

TEST_F(Areas, ANodeWithAnAreaSendsAgentsToPointsInsideItAtItsOwnHeight) {
    Node& plaza = node("Plaza", {.position = {0, 1.5f, 0}, .breakLine = true});
    AreaMeshCreator& plazaArea = area(kL, {0, 0, 0});
    // Set before build(), which makes the logic nodes from the authored ones.
    plaza.areaMesh = &plazaArea;
    build();
    for (int i = 0; i < 20; ++i) {
        // Starts outside the outline; no frame runs, so the destination checked is the one chosen
        // on entering.
        VirtualAgent& a = passenger(logic(plaza), {-5, 0, -5});
        EXPECT_TRUE(insideL(a.m_DestinationPoint - glm::vec3(0, a.m_DestinationPoint.y, 0)));
        EXPECT_EQ(a.m_DestinationPoint.y, 1.5f);
    }
    // Capturing has to begin before area(), because CreateMesh runs inside it.
    engine::Log::Capture log;
    AreaMeshCreator& flat = area({{0, 0}, {1, 0}, {2, 0}}, {30, 0, 0});
    EXPECT_TRUE(flat.meshObject.triangles.empty());
    EXPECT_TRUE(log.containsError("encloses no area"));
    // With no triangles to pick from, the result is the area's own position, here also its first
    // outline point.
    EXPECT_EQ(flat.GetRandomPoint(), glm::vec3(30, 0, 0));
}
