// What the painter makes of the station's shapes, filled into a small
// picture: a floor that runs on behind the camera is cut at the near plane
// instead of being thrown across the sky, a ring fills clockwise from the top
// for its share of the turn, and the polygons it keeps between frames are
// worked out again for whatever changed (and only for that), so its picture
// is always the one a painter seeing the scene for the first time makes; the
// fill that keeps its picture and draws again only the tiles that changed
// keeps it that picture too.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "BandedFill.h"
#include "SoftwareRaster.h"
#include "StationPainter.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Screen.h"
#include "engine/Shape.h"

namespace {

constexpr int kWidth = 160, kHeight = 90;
constexpr SDL_Color kClear{0, 0, 0, 255};

class StationPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        engine_ = std::make_unique<engine::Engine>(settings);
        engine::Screen::setSize(kWidth, kHeight);
        auto& object = engine::createObject("Main Camera");
        camera_ = &object.addComponent<engine::Camera>();
        camera_->fieldOfView = 40.0f;
        camera_->nearClipPlane = 0.5f;
        camera_->farClipPlane = 500.0f;
    }
    void TearDown() override { engine_.reset(); }

    // The camera at a place, tipped down by a pitch in degrees, looking north.
    void look(glm::vec3 from, float pitch) {
        camera_->sceneObject().transform().setPosition(from);
        camera_->sceneObject().transform().setRotation(glm::quat(glm::vec3(glm::radians(pitch), 0, 0)));
    }
    engine::Shape& shapeAt(glm::vec3 at, engine::ShapeKind kind, glm::vec3 size, engine::Colour colour) {
        auto& object = engine::createObject("Look");
        object.transform().setPosition(at);
        auto& shape = object.addComponent<engine::Shape>();
        shape.kind = kind;
        shape.size = size;
        shape.colour = colour;
        shape.castShadow = false;
        return shape;
    }
    // Tessellates the scene and fills it into a cleared picture.
    void paint() {
        engine_->frame(0.02f);
        paintWith(painter_, raster_);
        clear_ = raster_.at(0, 0);
        // The kept fill, over whatever the lent pixels held: it copies its picture whole.
        std::fill(lent_.begin(), lent_.end(), 0xFF00FF00u);
        kept_.draw(painter_, lent_.data(), kWidth, kHeight, kWidth * 4, kClear, nullptr);
    }
    void paintWith(desktop::StationPainter& painter, desktop::SoftwareRaster& raster) const {
        painter.tessellate(camera_, kWidth, kHeight);
        raster.resize(kWidth, kHeight);
        raster.clear(kClear);
        painter.submit(raster);
    }
    std::vector<std::uint32_t> picture() const { return {raster_.pixels(), raster_.pixels() + kWidth * kHeight}; }
    bool clearAt(int x, int y) const { return raster_.at(x, y) == clear_; }

    std::unique_ptr<engine::Engine> engine_;
    engine::Camera* camera_ = nullptr;
    desktop::StationPainter painter_;
    desktop::SoftwareRaster raster_;
    std::uint32_t clear_ = 0;
    desktop::BandedFill kept_{1.0f};  // draws again by tiles whatever share changed
    std::vector<std::uint32_t> lent_ = std::vector<std::uint32_t>(std::size_t{kWidth} * kHeight);
};

TEST_F(StationPainterTest, AFloorRunningOnBehindTheCameraStaysOnTheFloor) {
    // Tipped down by 10 degrees with a view 40 high: the top of the picture is sky.
    look({0, 10, 0}, 10.0f);
    shapeAt({0, 0, 0}, engine::ShapeKind::Patch, {400, 0, 400}, engine::Colour::rgb(0x8CCB6B));
    paint();
    EXPECT_TRUE(clearAt(kWidth / 2, 2)) << "the floor was thrown over the sky";
    EXPECT_FALSE(clearAt(kWidth / 2, kHeight - 2)) << "the floor under the camera is missing";
    EXPECT_FALSE(clearAt(2, kHeight - 2));
}

TEST_F(StationPainterTest, ARingFillsClockwiseFromTheTopForItsShare) {
    look({0, 0, -20}, 0.0f);  // level, the ring straight ahead, facing the camera
    engine::Shape& ring = shapeAt({0, 0, 0}, engine::ShapeKind::Ring, {8, 0, 2}, engine::Colour::rgb(0xFFB020));
    // The whole ring first, for its size in pixels: the farthest pixel drawn above its centre.
    const int cx = kWidth / 2, cy = kHeight / 2;
    paint();
    int outer = 0;
    for (int y = cy; y >= 0; --y)
        if (!clearAt(cx, y)) outer = cy - y;
    ASSERT_GT(outer, 6) << "no ring above its centre";
    // On each diagonal, in the band's middle.
    const int d = static_cast<int>(outer * 0.7071f * 0.8f);
    struct Case {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    for (const Case c : {Case{0.25f, true, false, false, false}, Case{0.5f, true, true, false, false},
                         Case{1.0f, true, true, true, true}, Case{0.0f, false, false, false, false}}) {
        SCOPED_TRACE(c.fill);
        ring.fill = c.fill;
        paint();
        EXPECT_EQ(!clearAt(cx + d, cy - d), c.topRight) << "top right";
        EXPECT_EQ(!clearAt(cx + d, cy + d), c.bottomRight) << "bottom right";
        EXPECT_EQ(!clearAt(cx - d, cy + d), c.bottomLeft) << "bottom left";
        EXPECT_EQ(!clearAt(cx - d, cy - d), c.topLeft) << "top left";
        EXPECT_TRUE(clearAt(cx, cy)) << "a ring is hollow";
    }
}

TEST_F(StationPainterTest, KeptPolygonsFollowEveryChangeOfTheScene) {
    look({0, 12, -16}, 35.0f);
    shapeAt({0, 0, 0}, engine::ShapeKind::Patch, {30, 0, 30}, engine::Colour::rgb(0x8CCB6B));
    engine::Shape& hall = shapeAt({-3, 0, 2}, engine::ShapeKind::Box, {4, 3, 4}, engine::Colour::rgb(0x3E8ED0));
    hall.castShadow = true;
    engine::Shape& head =
        shapeAt({3, 1, 0}, engine::ShapeKind::Ball, {1.5f, 1.5f, 1.5f}, engine::Colour::rgb(0xF2C14E));
    engine::Shape& ring = shapeAt({0, 4, 0}, engine::ShapeKind::Ring, {3, 0, 0.6f}, engine::Colour::rgb(0xFFB020));
    ring.fill = 0.4f;
    engine::Shape& roof = shapeAt({-3, 3, 2}, engine::ShapeKind::Roof, {4, 1.5f, 4}, engine::Colour::rgb(0xE2574C));
    paint();
    paint();
    EXPECT_EQ(painter_.figures().worked, 0) << "a scene standing still is drawn from what was kept";

    struct Case {
        const char* what;
        std::function<void()> change;
        int worked;  // shapes worked out again
    };
    const Case cases[] = {
        {"a passenger walks",
         [&] {
             head.sceneObject().transform().setPosition({1, 1, -2});
         },
         1},
        {"a hall is painted", [&] { hall.colour = engine::Colour::rgb(0x9B6BD3); }, 1},
        {"a roof gets its own colour",
         [&] {
             roof.hasTopColour = true;
             roof.topColour = engine::Colour::rgb(0x34495E);
         },
         1},
        {"a hall grows a storey", [&] { hall.size.y = 5; }, 1},
        {"a hall loses its shadow", [&] { hall.castShadow = false; }, 1},
        {"a counter's progress moves on", [&] { ring.fill = 0.85f; }, 1},
        {"a hall turns", [&] { hall.sceneObject().transform().setRotation(glm::quat(glm::vec3(0, 0.6f, 0))); }, 1},
        {"a roof is taken down", [&] { roof.setEnabled(false); }, 0},
        {"the camera pans",
         [&] {
             look({2, 12, -15}, 35.0f);
         },
         4},
        {"nothing", [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> before = picture();
        c.change();
        paint();
        EXPECT_EQ(painter_.figures().worked, c.worked);
        desktop::StationPainter fresh;
        desktop::SoftwareRaster freshRaster;
        paintWith(fresh, freshRaster);
        const std::vector<std::uint32_t> first(freshRaster.pixels(), freshRaster.pixels() + kWidth * kHeight);
        EXPECT_EQ(picture(), first) << "the kept polygons' picture differs from a first look at the scene";
        EXPECT_EQ(lent_, first) << "the picture drawn again by its changed tiles differs from a first look";
        if (c.worked > 0 && std::string_view(c.what) != "the camera pans") {
            EXPECT_LT(kept_.redrawn(), 1.0f) << "the whole picture was filled again for a change of one shape";
        }
        if (c.worked > 0 || std::string_view(c.what) == "a roof is taken down") {
            EXPECT_NE(picture(), before) << "the change is not seen";
        }
    }
}

}  // namespace
