// Shapes: every face of every solid faces outwards (the painter drops faces
// turned away from the camera, so one wrong winding leaves a hole), roofs are
// marked as such, and the registry follows enable, disable and destroy.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"
#include "engine/Shape.h"

namespace {

using engine::Shape;
using engine::ShapeKind;

// One row of the solids table: the inputs given to a Shape, then the mesh expected back. The total
// in faces includes the roof faces, so the pillar's 16 are 8 walls and 8 roof triangles.
struct SolidCase {
    const char* name;
    ShapeKind kind;
    glm::vec3 size;
    // Only the prism rows depend on this. The box and roof rows also carry 8, yet expect 6 and 4
    // faces.
    int sides;
    std::size_t faces;
    std::size_t roofFaces;
};

class ShapeMeshTest : public ::testing::TestWithParam<SolidCase> {};

// Averages all corners to get a point inside the solid, then checks each face against it. This
// holds for convex solids only: in a hollowed one a correct face could look towards the average.
// The ASSERT inside ends this helper, not the test that called it.
void expectOutwardAndFlat(const engine::ShapeMesh& mesh, const std::string& name, std::size_t roofFaces) {
    glm::vec3 centre(0);
    for (const auto& p : mesh.corners) centre += p;
    // Needs at least one corner. Both callers assert the face count before they come here.
    centre /= static_cast<float>(mesh.corners.size());

    std::size_t roofs = 0;
    for (const auto& f : mesh.faces) {
        ASSERT_GE(f.count, 3);
        glm::vec3 mid(0);
        // A face is a run of f.count consecutive corners beginning at f.first, with no index list
        // between.
        for (int i = 0; i < f.count; ++i) mid += mesh.corners[f.first + i];
        mid /= static_cast<float>(f.count);
        // For the 4 wide box the right-hand face lies 2 from the centre, so a normal of +x gives 2
        // and a flipped one gives -2. A face passing through the centre gives 0 and fails too.
        EXPECT_GT(glm::dot(f.normal, mid - centre), 0.0f) << name << ": a face turned inwards";
        // The plane check below reads its dot product as a distance, which is true only for a
        // normal of length 1.
        EXPECT_NEAR(glm::length(f.normal), 1.0f, 1e-5f);
        for (int i = 0; i < f.count; ++i)  // every corner in the face's plane
            EXPECT_NEAR(glm::dot(mesh.corners[f.first + i] - mid, f.normal), 0.0f, 1e-4f) << name;
        roofs += f.top ? 1 : 0;
    }
    EXPECT_EQ(roofs, roofFaces) << name;
}

TEST_P(ShapeMeshTest, EveryFaceTurnsOutwardsAndIsFlat) {
    const SolidCase& c = GetParam();
    Shape s;
    s.kind = c.kind;
    s.size = c.size;
    s.sides = c.sides;
    s.offset = glm::vec3(3, 1, -2);  // away from the origin, so a centre-relative test means something
    const auto& mesh = s.mesh();
    // Stops here on a wrong count, so the helper never runs on an empty mesh.
    ASSERT_EQ(mesh.faces.size(), c.faces);
    expectOutwardAndFlat(mesh, c.name, c.roofFaces);
}

// A ship's bow, a train's nose, a tail fin: the front end narrower, lower or
// both; even a taper asked down to nothing keeps every face a face.
TEST(ShapeMesh, ATaperedBoxStaysAClosedSolidWithItsFrontEndSmaller) {
    // The first number scales the front's width and the second its height; 1 leaves that measure
    // alone. The last pair asks for no front at all.
    for (const glm::vec2 taper : {glm::vec2(0.1f, 1), glm::vec2(1, 0.3f), glm::vec2(0.55f, 0.3f), glm::vec2(0, 0)}) {
        SCOPED_TRACE(testing::Message() << "taper " << taper.x << ", " << taper.y);
        Shape s;
        s.size = glm::vec3(4, 2, 6);
        // Puts the centre line at x = 1, the base at y = 0.5 and the ends at z = -1 and z = 5,
        // which the numbers below rely on.
        s.offset = glm::vec3(1, 0.5f, 2);
        s.taper = taper;
        const auto& mesh = s.mesh();
        ASSERT_EQ(mesh.faces.size(), 6u);
        expectOutwardAndFlat(mesh, "tapered box", 1);
        float frontWidth = 0, frontTop = 0, backTop = 0;
        for (const auto& p : mesh.corners) {
            // Corners within 0.1 of the front end at z = 5. The width is twice the largest
            // distance from the centre line at x = 1.
            if (p.z > 4.9f)
                frontWidth = std::max(frontWidth, std::fabs(p.x - 1) * 2), frontTop = std::max(frontTop, p.y);
            if (p.z < -0.9f) backTop = std::max(backTop, p.y);
        }
        // A taper has a floor of 0.05: asked for 0, the front is still 4 * 0.05 = 0.2 wide and 2 *
        // 0.05 = 0.1 high. At 0.55 it is 2.2 wide.
        EXPECT_NEAR(frontWidth, 4 * std::max(taper.x, 0.05f), 1e-4f);
        EXPECT_NEAR(frontTop - 0.5f, 2 * std::max(taper.y, 0.05f), 1e-4f);
        EXPECT_NEAR(backTop, 2.5f, 1e-4f) << "the back end keeps its full height";
    }
}

// Each row runs as a test of its own. The row asking for 1 side expects the same 6 faces as the
// triangle prism, because a prism gets at least 3 sides.
INSTANTIATE_TEST_SUITE_P(Solids, ShapeMeshTest,
                         ::testing::Values(SolidCase{"box", ShapeKind::Box, {4, 3, 2}, 8, 6, 1},
                                           SolidCase{"flat box", ShapeKind::Box, {10, 0.2f, 6}, 8, 6, 1},
                                           // a prism's sides, and its top as a fan of one triangle per side
                                           SolidCase{"pillar", ShapeKind::Prism, {2, 5, 2}, 8, 16, 8},
                                           SolidCase{"triangle prism", ShapeKind::Prism, {1, 1, 3}, 3, 6, 3},
                                           SolidCase{"too few sides are three", ShapeKind::Prism, {1, 1, 1}, 1, 6, 3},
                                           SolidCase{"roof", ShapeKind::Roof, {10, 2, 7}, 8, 4, 2}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "flat box" becomes "flat_box". Names must stay distinct
                             // after the change.
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

// The offset is left alone here, so a height of 3 has to span 0 to 3 and not -1.5 to 1.5.
TEST(ShapeMesh, StandsOnItsBaseAndFollowsItsFields) {
    Shape s;
    s.size = glm::vec3(2, 3, 4);
    float low = 1e9f, high = -1e9f;
    for (const auto& p : s.mesh().corners) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 3.0f);
    s.size.y = 6;  // a changed field rebuilds the mesh
    // Starts over, so the maximum comes from the second mesh alone.
    high = -1e9f;
    for (const auto& p : s.mesh().corners) high = std::max(high, p.y);
    EXPECT_FLOAT_EQ(high, 6.0f);
}

using ShapeRegistryTest = enginetest::EngineTest;

TEST_F(ShapeRegistryTest, HoldsEnabledShapesOfActiveObjectsOnly) {
    auto& a = engine::createObject("a");
    auto& b = engine::createObject("b");
    auto& sa = a.addComponent<Shape>();
    auto& sb = b.addComponent<Shape>();
    engine::Engine::current().frame(0.02f);
    ASSERT_EQ(Shape::all().size(), 2u);
    // The registry holds the addresses of the components themselves, in the order they were added
    // here.
    EXPECT_EQ(Shape::all()[0], &sa);

    // No frame runs between this and the next check: switching an object or a component off must
    // leave the registry at once.
    a.setActive(false);
    ASSERT_EQ(Shape::all().size(), 1u);
    EXPECT_EQ(Shape::all()[0], &sb);
    sb.setEnabled(false);
    EXPECT_TRUE(Shape::all().empty());
    // Active again, so that the destroy is tried on a shape entitled to be listed rather than on
    // one already left out.
    a.setActive(true);
    engine::destroy(&a);
    engine::Engine::current().frame(0.02f);
    EXPECT_TRUE(Shape::all().empty()) << "a destroyed shape stays behind";
}

// One scene snippet and its expected outcome. The text in what serves only to label failures.
struct ShapeFileCase {
    const char* what;
    const char* fields;   // the Shape component's fields after its kind
    const char* refusal;  // empty: loads
};

TEST_F(ShapeRegistryTest, ReadFromSceneFilesOrRefusedNamingTheField) {
    for (const ShapeFileCase& c : {
             ShapeFileCase{"a roof with both colours",
                           R"("shape": "Roof", "size": [10, 2, 7], "offset": [0, 4, 0], "colour": "#3E8ED0",
                              "topColour": "#2F6FA8CC", "layer": 2, "castShadow": false)",
                           ""},
             ShapeFileCase{"a colour without its hash", R"("colour": "3E8ED0")", "colour"},
             ShapeFileCase{"a colour with a letter that is no digit", R"("colour": "#3E8EZ0")", "colour"},
             ShapeFileCase{"a negative size", R"("size": [1, -2, 1])", "size"},
             ShapeFileCase{"a prism of two sides", R"("shape": "Prism", "sides": 2)", "sides"},
             ShapeFileCase{"a kind of shape that does not exist", R"("shape": "Sphere")", "shape"},
             ShapeFileCase{"a box whose front is wider than its back", R"("taper": [1.5, 1])", "taper"},
             ShapeFileCase{"a box tapered to nothing", R"("taper": [0, 1])", "taper"},
             ShapeFileCase{"a ring filled past its turn", R"("shape": "Ring", "fill": 1.2)", "fill"},
         }) {
        // The closing brackets end the component, its list, the object, the object list and the
        // root, in that order. The fields must therefore not end in a comma.
        const std::string text =
            std::string(R"({"objects": [{"name": "Hall", "components": [{"kind": "Shape", )") + c.fields + "}]}]}";
        try {
            const auto roots = engine::Engine::current().scenes().loadText(text, "look.json");
            // Reached only when loading did not throw, so a row that expects a refusal fails here.
            EXPECT_STREQ(c.refusal, "") << c.what << ": loaded";
            // The values checked below are those of the roof row. Another row that loads would
            // need its own expectations.
            if (*c.refusal) continue;
            const Shape* s = roots.at(0)->getComponent<Shape>();
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->kind, ShapeKind::Roof);
            EXPECT_EQ(s->colour, engine::Colour::rgb(0x3E8ED0));
            // The eight-digit topColour splits into 2F6FA8 and a last pair, CC, passed separately.
            EXPECT_EQ(s->roofColour(), engine::Colour::rgb(0x2F6FA8, 0xCC));
            EXPECT_EQ(s->layer, 2);
            EXPECT_FALSE(s->castShadow);
            EXPECT_FLOAT_EQ(s->offset.y, 4.0f);
        } catch (const engine::SceneError& e) {
            // For a row that should load, the refusal is empty and is found in every message, so
            // this passes; the last check in this block is the one that reports it.
            EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("look.json"), std::string::npos) << e.what();
            EXPECT_NE(*c.refusal, '\0') << c.what << ": refused: " << e.what();
        }
    }
}

TEST(ShapeColour, WithoutATopColourTheRoofIsTheWallsDarker) {
    Shape s;
    s.colour = engine::Colour::rgb(0xC8C8C8);
    // C8 is 200 and AA is 170, so the derived roof has 0.85 of the wall's value in each channel.
    EXPECT_EQ(s.roofColour(), engine::Colour::rgb(0xAAAAAA));
}

}  // namespace
