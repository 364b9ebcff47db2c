// Draws the station: every enabled shape of the scene (engine/Shape.h) seen
// through the main camera, with SDL's renderer.
//
// Order: floor patches by layer, then the soft shadows, then the solids from
// the farthest to the nearest (a painter's order by the depth of each solid's
// centre; back faces are dropped, so a convex solid needs no sorting inside),
// then the rings over everything, as the interface over the world: farthest
// first, and at one place by layer (a ring's track under its fill).
// Faces are shaded by one light from the upper left: roofs at 100% of their
// colour, lit walls at 82%, shaded walls at 64%.
//
// A frame is tessellated once into flat-coloured triangles, in buffers that
// are reused (a warm frame allocates nothing), then submitted: to SDL's
// renderer (SDL_RenderGeometry, one call a batch), or, when that renderer is
// SDL's software one, to the station's own fill (SoftwareRaster.h).
#pragma once

#include <SDL.h>

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "SoftwareRaster.h"

namespace engine {
class Camera;
class Shape;
struct ShapeFace;
struct ShapeMesh;
}  // namespace engine

namespace desktop {

class HelperThread;

struct PainterFigures {
    int shapes = 0;     // drawn this frame
    int triangles = 0;  // sent to the renderer
};

class StationPainter {
public:
    // This frame's triangles for a picture of that size; none without a main
    // camera. A helper thread, if given, takes a share of the work.
    void tessellate(const engine::Camera* camera, int pixelWidth, int pixelHeight, HelperThread* helper = nullptr);
    // Draws the triangles of the last tessellation over the picture.
    void submit(SDL_Renderer* renderer) const;
    void submit(SoftwareRaster& raster) const;
    const PainterFigures& figures() const { return figures_; }

private:
    struct Item {
        const engine::Shape* shape;
        glm::mat4 world;
        float depth;
        int order;  // scene order, to keep equal depths stable
    };
    struct Projected {
        glm::vec2 screen;
        float depth;
    };
    struct Batch {  // indices [first, first + count), drawn alike
        int first;
        int count;
        RasterBlend blend;
    };

    static constexpr int kMaxCorners = 16;  // of a face (a box's four, a shadow's fourteen)

    // The helper's painter: empty, with this one's camera; then its triangles after this one's.
    void startLike(const StationPainter& main);
    void append(const StationPainter& other);
    Projected project(const glm::vec3& world) const;
    Projected project(const glm::vec3& world, float depth) const;
    float depthOf(const glm::vec3& world) const;
    int projectClipped(const glm::vec3* world, int count);
    int projectFace(const Item& item, const engine::ShapeMesh& mesh, const engine::ShapeFace& face);
    void polygon(const Projected* corners, int count, SDL_Color colour);
    void disc(glm::vec2 centre, float radius, SDL_Color colour, int segments);
    void drawSolid(const Item& item);
    void drawShadow(const Item& item);
    void drawPatch(const Item& item);
    void drawBall(const Item& item);
    void drawRing(const Item& item);
    void arc(glm::vec2 centre, float outer, float inner, float turn, SDL_Color colour);

    std::vector<Item> patches_, solids_, rings_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    std::vector<Projected> scratch_;
    std::array<glm::vec3, kMaxCorners> worldCorners_{};
    glm::mat4 view_{1.0f}, viewProjection_{1.0f};
    glm::vec3 cameraRight_{1, 0, 0};
    glm::vec3 cameraPosition_{0.0f};
    glm::vec3 cameraForward_{0, 0, 1};
    bool orthographic_ = false;
    float width_ = 1, height_ = 1;
    float near_ = 0.3f;
    PainterFigures figures_;
    std::unique_ptr<StationPainter> nearer_;  // the helper thread's share of the solids
};

}  // namespace desktop
