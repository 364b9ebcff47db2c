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
// A frame is made of flat-coloured convex polygons on the screen. Each
// shape's polygons are kept from frame to frame with everything they were
// worked out from (its world matrix and its fields, compared bit for bit,
// and the camera), and worked out again only when one of those differs: the
// buildings, floors and decals stand still and cost a comparison a frame,
// the passengers walking among them are projected again. Polygons wholly
// outside the picture are dropped there. The frame's list is then put
// together in the painter's order as runs of the kept polygons, in buffers
// that are reused (a warm frame allocates nothing), and submitted: to SDL's
// renderer (SDL_RenderGeometry, one call a batch), or, when that renderer is
// SDL's software one, to the station's own fill (SoftwareRaster.h).
//
// Each tessellation also says what it changed on the picture against the one
// before (damage): the boxes of the shapes drawn differently, where they were
// and where they are, or everything (the first frame, a new camera or picture
// size, or the unchanged shapes' polygons in another order). A fill that keeps
// its picture draws again only there (BandedFill.h, DirtyTiles.h).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "SoftwareRaster.h"
#include "engine/Shape.h"

namespace engine {
class Camera;
}  // namespace engine

namespace desktop {

class DirtyTiles;
class HelperThread;

// A box on the picture in pixels' coordinates; empty when left >= right.
struct PictureBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

struct PainterFigures {
    int shapes = 0;     // drawn this frame
    int triangles = 0;  // sent to the renderer
    int worked = 0;     // shapes whose polygons were worked out again this frame
};

class StationPainter {
public:
    // This frame's polygons for a picture of that size; none without a main
    // camera. A helper thread, if given, takes a share of the work.
    void tessellate(const engine::Camera* camera, int pixelWidth, int pixelHeight, HelperThread* helper = nullptr);
    // Draws the polygons of the last tessellation over the picture.
    void submit(SDL_Renderer* renderer) const;
    void submit(SoftwareRaster& raster) const;
    // The same within the marked tiles and rows [rowFrom, rowTo) only (the
    // raster is left drawing those rows); polygons over no marked tile are
    // passed over at the cost of their box.
    void submit(SoftwareRaster& raster, const DirtyTiles& within, int rowFrom, int rowTo) const;
    const PainterFigures& figures() const { return figures_; }

    // The tessellations made so far (the last one's number).
    std::uint64_t frame() const { return frame_; }
    // The last tessellation changed the whole picture, or only what lies in damage().
    bool damagedWhole() const { return damagedWhole_; }
    const std::vector<PictureBox>& damage() const { return damage_; }

private:
    struct Polygon {  // corners [first, first + count) of a list of points, one colour
        int first;
        int count;
        SDL_Color colour;
    };
    struct Kept;
    struct Run {  // a shape's kept polygons [from, to), drawn in the frame without a copy
        const Kept* kept;
        int from, to;
        PictureBox box;  // the kept polygons' (read here without a trip to the kept list)
        bool operator==(const Run& o) const { return kept == o.kept && from == o.from && to == o.to; }
    };
    struct Batch {  // runs [first, first + count), drawn alike
        int first;
        int count;
        RasterBlend blend;
    };
    // What a shape's polygons are worked out from, besides the camera:
    // compared as bytes, so it is cleared whole before it is filled in.
    struct Look {
        glm::mat4 world;
        glm::vec3 size, offset;
        glm::vec2 taper;
        float fill;
        int sides;
        engine::Colour colour, topColour;
        engine::ShapeKind kind;
        bool hasTopColour, castShadow;
    };
    // A shape's polygons as last worked out: its shadow's first, if it has one.
    struct Kept {
        Look look;
        const engine::Shape* shape = nullptr;
        std::uint64_t camera = 0;  // the view they were worked out in; 0: never
        std::uint64_t seen = 0;    // the last frame that drew the shape
        std::uint64_t worked = 0;  // the last frame that worked them out; 0: never
        PictureBox box;            // round every polygon kept
        float depth = 0;
        int shadows = 0;
        std::vector<SDL_FPoint> points;
        std::vector<Polygon> polygons;
    };
    struct Item {
        const engine::Shape* shape;
        Kept* kept;
        float depth;
        int order;  // scene order, to keep equal depths stable
    };
    // The camera of the frame and the scratch of one thread's work on it.
    struct View {
        glm::mat4 view{1.0f}, viewProjection{1.0f};
        glm::vec3 right{1, 0, 0};
        glm::vec3 position{0.0f};
        glm::vec3 forward{0, 0, 1};
        bool orthographic = false;
        float width = 1, height = 1;
        float near = 0.3f;
        bool operator==(const View&) const = default;
    };
    class Worker;

    void gather(const engine::Camera& camera, int pixelWidth, int pixelHeight);
    void work(HelperThread* helper);
    void assemble();
    void add(const Kept& kept, int from, int to);
    bool unchangedInTheSameOrder() const;
    void sweep();

    View view_;
    std::uint64_t cameraEpoch_ = 0;  // a new number whenever the view differs from the last frame's
    std::uint64_t frame_ = 0;
    std::unordered_map<const engine::Shape*, Kept> kept_;
    std::vector<Item> patches_, solids_, rings_;
    std::vector<Kept*> stale_;          // kept polygons to work out again this frame
    std::vector<Run> runs_, lastRuns_;  // this frame's and the last one's
    std::vector<Batch> batches_;
    bool damagedWhole_ = true;
    std::vector<PictureBox> damage_;
    // The triangles SDL's renderer is handed, made from the polygons when asked for.
    mutable std::vector<SDL_Vertex> vertices_;
    mutable std::vector<int> indices_;
    PainterFigures figures_;
};

}  // namespace desktop
