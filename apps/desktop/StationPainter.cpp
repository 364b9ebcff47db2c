#include "StationPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "DirtyTiles.h"
#include "HelperThread.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"

namespace desktop {

namespace {

// The light: from the upper left of the station as the camera sees it, and above.
const glm::vec3 kLight = glm::normalize(glm::vec3(-0.55f, 1.0f, 0.35f));
constexpr float kRoof = 1.0f, kLitWall = 0.82f, kShadedWall = 0.64f;
constexpr std::uint8_t kShadowAlpha = 46;  // 0.18
// Rings are drawn at least this many pixels to the metre, so the progress
// over a counter stays readable with the whole station in view.
constexpr float kRingPixelsPerMetre = 7.0f;

SDL_Color toSdl(engine::Colour c, float f = 1.0f) {
    const engine::Colour s = c.scaled(f);
    return SDL_Color{s.r, s.g, s.b, s.a};
}

// The matrix products are written out: a frame projects some 50,000 corners,
// and of each product only a row or three is needed.
glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// The picture box round a polygon's corners.
PictureBox boundsOf(const SDL_FPoint* c, int count) {
    PictureBox b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (int k = 1; k < count; ++k) {
        b.left = std::min(b.left, c[k].x);
        b.right = std::max(b.right, c[k].x);
        b.top = std::min(b.top, c[k].y);
        b.bottom = std::max(b.bottom, c[k].y);
    }
    return b;
}

}  // namespace

// Works shapes' polygons out in one frame's view, into each shape's kept
// list; one a thread, each with its own scratch.
class StationPainter::Worker {
public:
    explicit Worker(const View& view) : v_(view) {}

    void work(const engine::Shape& shape, Kept& kept) {
        out_ = &kept;
        kept.points.clear();
        kept.polygons.clear();
        kept.shadows = 0;
        const glm::mat4& world = kept.look.world;
        switch (shape.kind) {
            case engine::ShapeKind::Patch:
                drawPatch(shape, world);
                break;
            case engine::ShapeKind::Ring:
                drawRing(shape, world);
                break;
            case engine::ShapeKind::Ball:
                drawBall(shape, world);
                break;
            default:
                if (shape.castShadow) drawShadow(shape, world);
                kept.shadows = static_cast<int>(kept.polygons.size());
                drawSolid(shape, world);
                break;
        }
        dropUnseen(kept);
    }

private:
    struct Projected {
        glm::vec2 screen;
        float depth;
    };
    static constexpr int kMaxCorners = 16;  // of a face (a box's four, a shadow's fourteen)

    float depthOf(const glm::vec3& p) const {
        const glm::mat4& m = v_.view;
        return m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    }
    Projected project(const glm::vec3& world) const { return project(world, depthOf(world)); }
    Projected project(const glm::vec3& p, float depth) const {
        const glm::mat4& m = v_.viewProjection;
        const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        const float cw = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
        const float w = std::fabs(cw) < 1e-6f ? 1e-6f : cw;
        return {glm::vec2((x / w * 0.5f + 0.5f) * v_.width, (0.5f - y / w * 0.5f) * v_.height), depth};
    }

    // The kept list grows by the polygon's corners, written in place.
    void polygon(const Projected* corners, int count, SDL_Color colour) {
        auto& points = out_->points;
        const std::size_t base = points.size();
        points.resize(base + static_cast<std::size_t>(count));
        SDL_FPoint* p = points.data() + base;
        for (int i = 0; i < count; ++i) p[i] = SDL_FPoint{corners[i].screen.x, corners[i].screen.y};
        out_->polygons.push_back(Polygon{static_cast<int>(base), count, colour});
    }

    // A disc as the convex polygon of its rim (the software fill fills it
    // whole, a row one span).
    void disc(glm::vec2 centre, float radius, SDL_Color colour, int segments) {
        auto& points = out_->points;
        const int base = static_cast<int>(points.size());
        // Round the circle by turning one step at a time: two multiplications a
        // corner instead of a sine and a cosine (five hundred heads a frame).
        const float step = 6.2831853f / static_cast<float>(segments);
        const float c = std::cos(step), sn = std::sin(step);
        float dx = radius, dy = 0;
        for (int i = 0; i < segments; ++i) {
            points.push_back(SDL_FPoint{centre.x + dx, centre.y + dy});
            const float nx = dx * c - dy * sn;
            dy = dx * sn + dy * c;
            dx = nx;
        }
        out_->polygons.push_back(Polygon{base, segments, colour});
    }

    // Projects a convex polygon into scratch_, cut at the near plane first: a
    // corner behind the camera has no place on the screen, and projected as it
    // is it would throw the face across the whole picture. The corners' count
    // after the cut; 0 when nothing of the face is in front.
    int projectClipped(const glm::vec3* world, int count) {
        int out = 0;
        std::array<float, kMaxCorners> depth{};
        count = std::min(count, kMaxCorners);
        bool allIn = true, anyIn = false;
        for (int i = 0; i < count; ++i) {
            depth[i] = depthOf(world[i]);
            const bool in = depth[i] >= v_.near;
            allIn = allIn && in;
            anyIn = anyIn || in;
        }
        if (!anyIn) return 0;
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const bool in = depth[i] >= v_.near;
            if (in) scratch_[out++] = project(world[i], depth[i]);
            if (!allIn && in != (depth[j] >= v_.near)) {
                const float t = (v_.near - depth[i]) / (depth[j] - depth[i]);
                scratch_[out++] = project(world[i] + (world[j] - world[i]) * t);
            }
        }
        return out;
    }

    int projectFace(const glm::mat4& world, const engine::ShapeMesh& mesh, const engine::ShapeFace& face) {
        const auto& corners = mesh.corners;
        const int count = std::min<int>(face.count, kMaxCorners);
        for (int i = 0; i < count; ++i) worldCorners_[i] = transformPoint(world, corners[face.first + i]);
        return projectClipped(worldCorners_.data(), count);
    }

    void drawPatch(const engine::Shape& shape, const glm::mat4& world) {
        const auto& mesh = shape.mesh();
        const SDL_Color colour = toSdl(shape.colour);
        for (const auto& face : mesh.faces) {
            const int count = projectFace(world, mesh, face);
            if (count >= 3) polygon(scratch_.data(), count, colour);
        }
    }

    void drawShadow(const engine::Shape& s, const glm::mat4& world) {
        const glm::vec3 centre(world * glm::vec4(s.offset, 1.0f));
        // The footprint's half extents along the object's own axes, a little larger than the solid.
        const glm::vec3 ax(world * glm::vec4(s.size.x * 0.62f, 0, 0, 0));
        const glm::vec3 az(world * glm::vec4(0, 0, s.size.z * 0.62f, 0));
        constexpr int kSegments = 14;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kSegments;
            glm::vec3 p = centre + ax * std::cos(a) + az * std::sin(a);
            p.y = 0.02f;
            worldCorners_[i] = p;
        }
        const int count = projectClipped(worldCorners_.data(), kSegments);
        if (count >= 3) polygon(scratch_.data(), count, SDL_Color{0, 0, 0, kShadowAlpha});
    }

    void drawBall(const engine::Shape& s, const glm::mat4& world) {
        const glm::vec3 centre(world * glm::vec4(s.offset, 1.0f));
        const float radiusWorld = s.size.x * 0.5f * glm::length(glm::vec3(world[0]));
        const Projected c = project(centre);
        if (c.depth < v_.near) return;
        const Projected edge = project(centre + v_.right * radiusWorld);
        const float r = glm::length(edge.screen - c.screen);
        if (r < 0.3f) return;
        const int segments = std::clamp(static_cast<int>(r * 1.5f), 8, 24);
        disc(c.screen, r, toSdl(s.colour, kShadedWall + 0.12f), segments);
        disc(c.screen + glm::vec2(-0.22f * r, -0.22f * r), r * 0.72f, toSdl(s.colour, kRoof), segments);
    }

    // A band between two radii from the top of the circle, clockwise on the
    // screen (y grows downwards), for `turn` of the whole way round: two
    // triangles a step.
    void arc(glm::vec2 centre, float outer, float inner, float turn, SDL_Color colour) {
        const int segments = std::max(2, static_cast<int>(std::ceil(turn * std::clamp(outer * 1.2f, 20.0f, 48.0f))));
        auto& points = out_->points;
        const int base = static_cast<int>(points.size());
        for (int i = 0; i <= segments; ++i) {
            const float a = 6.2831853f * turn * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec2 d(std::sin(a), -std::cos(a));
            points.push_back(SDL_FPoint{centre.x + d.x * outer, centre.y + d.y * outer});
            points.push_back(SDL_FPoint{centre.x + d.x * inner, centre.y + d.y * inner});
        }
        // Each triangle's corners follow one another in the list: (o, o + 2,
        // o + 1) and (o + 1, o + 2, o + 3) are laid out again as runs.
        const std::size_t strip = points.size();
        points.resize(strip + 6 * static_cast<std::size_t>(segments));
        for (int i = 0; i < segments; ++i) {
            const int o = base + 2 * i;
            SDL_FPoint* t = points.data() + strip + 6 * static_cast<std::size_t>(i);
            t[0] = points[o];
            t[1] = points[o + 2];
            t[2] = points[o + 1];
            t[3] = points[o + 1];
            t[4] = points[o + 2];
            t[5] = points[o + 3];
            const int first = static_cast<int>(strip) + 6 * i;
            out_->polygons.push_back(Polygon{first, 3, colour});
            out_->polygons.push_back(Polygon{first + 3, 3, colour});
        }
    }

    void drawRing(const engine::Shape& s, const glm::mat4& world) {
        const float turn = std::clamp(s.fill, 0.0f, 1.0f);
        if (turn <= 0.0f) return;
        const glm::vec3 centre(world * glm::vec4(s.offset, 1.0f));
        const float scale = glm::length(glm::vec3(world[0]));
        const Projected c = project(centre);
        if (c.depth < v_.near) return;
        const float perMetre = std::max(glm::length(project(centre + v_.right).screen - c.screen), kRingPixelsPerMetre);
        const float outer = s.size.x * 0.5f * scale * perMetre;
        const float inner = std::max(0.0f, outer - std::max(s.size.z * scale * perMetre, 2.0f));
        if (outer < 1.0f) return;
        arc(c.screen, outer, inner, turn, toSdl(s.colour));
    }

    void drawSolid(const engine::Shape& s, const glm::mat4& world) {
        if (s.kind == engine::ShapeKind::Ball) return drawBall(s, world);
        const auto& mesh = s.mesh();
        // Normals through the inverse transpose, so a stretched object keeps them square to its faces.
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
        for (const auto& face : mesh.faces) {
            // A face turned away from the camera is dropped before any of its corners is projected: half the faces.
            const glm::vec3 n = normals * face.normal;
            const glm::vec3 sight =
                v_.orthographic ? v_.forward : transformPoint(world, mesh.corners[face.first]) - v_.position;
            if (glm::dot(n, sight) >= 0.0f) continue;
            const int count = projectFace(world, mesh, face);
            if (count < 3) continue;
            // Seen from outside, the corners turn counter-clockwise in the world,
            // clockwise on a screen whose y grows downwards: drop faces that turn the other way.
            float area = 0;
            for (int i = 0; i < count; ++i) {
                const glm::vec2& a = scratch_[i].screen;
                const glm::vec2& b = scratch_[(i + 1) % count].screen;
                area += a.x * b.y - b.x * a.y;
            }
            if (area <= 0) continue;
            const glm::vec3 unit = glm::normalize(n);
            SDL_Color colour;
            if (face.top && unit.y > 0.2f) {
                // Roofs: full colour, a slope turned from the light a little darker.
                const float lit = std::clamp(glm::dot(unit, kLight), 0.0f, 1.0f);
                colour = toSdl(s.roofColour(), kRoof - (1.0f - lit) * 0.18f);
            } else {
                const glm::vec3 flat = glm::length(glm::vec2(unit.x, unit.z)) > 1e-4f
                                           ? glm::normalize(glm::vec3(unit.x, 0, unit.z))
                                           : glm::vec3(0);
                const glm::vec3 lightFlat = glm::normalize(glm::vec3(kLight.x, 0, kLight.z));
                const float t = std::clamp(glm::dot(flat, lightFlat) * 0.5f + 0.5f, 0.0f, 1.0f);
                colour = toSdl(s.colour, kShadedWall + (kLitWall - kShadedWall) * t);
            }
            polygon(scratch_.data(), count, colour);
        }
    }

    // Polygons wholly beside the picture cover none of its pixel centres
    // (the fill would pass them over by their box): not kept at all. The
    // shadows stay in front of the solid's own polygons.
    void dropUnseen(Kept& kept) const {
        const float right = v_.width - 0.5f, bottom = v_.height - 0.5f;
        int at = 0, shadows = 0;
        PictureBox box;
        for (int i = 0; i < static_cast<int>(kept.polygons.size()); ++i) {
            const Polygon& p = kept.polygons[i];
            const SDL_FPoint* c = kept.points.data() + p.first;
            const auto [x0, y0, x1, y1] = boundsOf(c, p.count);
            if (y1 <= 0.5f || y0 > bottom || x1 <= 0.5f || x0 > right) continue;
            if (i < kept.shadows) ++shadows;
            kept.polygons[at++] = p;
            if (at == 1) {
                box = PictureBox{x0, y0, x1, y1};
            } else {
                box = PictureBox{std::min(box.left, x0), std::min(box.top, y0), std::max(box.right, x1),
                                 std::max(box.bottom, y1)};
            }
        }
        kept.polygons.resize(static_cast<std::size_t>(at));
        kept.shadows = shadows;
        kept.box = box;
    }

    const View& v_;
    Kept* out_ = nullptr;
    std::array<Projected, std::size_t{2} * kMaxCorners> scratch_{};
    std::array<glm::vec3, kMaxCorners> worldCorners_{};
};

void StationPainter::tessellate(const engine::Camera* camera, int pixelWidth, int pixelHeight, HelperThread* helper) {
    figures_ = {};
    runs_.clear();
    batches_.clear();
    patches_.clear();
    solids_.clear();
    rings_.clear();
    stale_.clear();
    damage_.clear();
    damagedWhole_ = camera == nullptr;
    ++frame_;
    if (camera) {
        gather(*camera, pixelWidth, pixelHeight);
        work(helper);
        assemble();
        if (!damagedWhole_ && !unchangedInTheSameOrder()) damagedWhole_ = true;
    }
    lastRuns_ = runs_;
    sweep();
}

// Every shape's item of the frame, its kept polygons found, and those whose
// inputs changed marked to be worked out again.
void StationPainter::gather(const engine::Camera& camera, int pixelWidth, int pixelHeight) {
    View view;
    view.width = static_cast<float>(pixelWidth);
    view.height = static_cast<float>(pixelHeight);
    view.view = camera.worldToCameraMatrix();
    view.near = camera.nearClipPlane;
    view.viewProjection = camera.projectionMatrix() * view.view;
    const glm::mat4 cameraToWorld = glm::inverse(view.view);
    view.right = glm::normalize(glm::vec3(cameraToWorld[0]));
    view.position = glm::vec3(cameraToWorld[3]);
    view.forward = glm::normalize(glm::vec3(cameraToWorld[2]));  // camera space looks along +z
    view.orthographic = camera.orthographic;
    if (cameraEpoch_ == 0 || !(view == view_)) {
        view_ = view;
        ++cameraEpoch_;
        damagedWhole_ = true;
    }

    int order = 0;
    Look look;
    // The registry holds only enabled shapes of active objects (Shape.h).
    for (const engine::Shape* shape : engine::Shape::all()) {
        std::memset(static_cast<void*>(&look), 0, sizeof look);
        look.world = shape->sceneObject().transform().worldMatrix();
        look.size = shape->size;
        look.offset = shape->offset;
        look.taper = shape->taper;
        look.fill = shape->fill;
        look.sides = shape->sides;
        look.colour = shape->colour;
        look.topColour = shape->topColour;
        look.kind = shape->kind;
        look.hasTopColour = shape->hasTopColour;
        look.castShadow = shape->castShadow;
        Kept& kept = kept_[shape];
        kept.seen = frame_;
        kept.shape = shape;
        // Bit for bit on purpose: the look is zeroed before it is filled (padding
        // included), and a float that changed in any bit must be worked out again.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (kept.camera != cameraEpoch_ || std::memcmp(&kept.look, &look, sizeof look) != 0) {
            std::memcpy(static_cast<void*>(&kept.look), &look, sizeof look);
            kept.camera = cameraEpoch_;
            if (kept.worked != 0) damage_.push_back(kept.box);  // where it was
            kept.depth =
                (view_.view * look.world * glm::vec4(shape->offset + glm::vec3(0, shape->size.y * 0.5f, 0), 1)).z;
            stale_.push_back(&kept);
        }
        Item item{shape, &kept, kept.depth, order++};
        (shape->kind == engine::ShapeKind::Patch  ? patches_
         : shape->kind == engine::ShapeKind::Ring ? rings_
                                                  : solids_)
            .push_back(item);
    }
    figures_.shapes = order;
    figures_.worked = static_cast<int>(stale_.size());
}

// The changed shapes worked out again; with a helper thread, the later half
// of them there, while this thread sorts the frame's items and works out the
// rest. Each kept list is written by one thread only.
void StationPainter::work(HelperThread* helper) {
    const std::size_t count = stale_.size();
    const std::size_t half = helper ? count / 2 : count;
    auto later = [this, half, count] {
        Worker worker(view_);
        for (std::size_t i = half; i < count; ++i) worker.work(*stale_[i]->shape, *stale_[i]);
    };
    if (helper && half < count) helper->run(later);
    Worker worker(view_);
    for (std::size_t i = 0; i < half; ++i) worker.work(*stale_[i]->shape, *stale_[i]);
    // Scene order breaks ties, as a stable sort would, without its buffer.
    std::sort(patches_.begin(), patches_.end(), [](const Item& a, const Item& b) {
        return a.shape->layer != b.shape->layer ? a.shape->layer < b.shape->layer : a.order < b.order;
    });
    std::sort(solids_.begin(), solids_.end(),
              [](const Item& a, const Item& b) { return a.depth != b.depth ? a.depth > b.depth : a.order < b.order; });
    std::sort(rings_.begin(), rings_.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.shape->layer != b.shape->layer ? a.shape->layer < b.shape->layer : a.order < b.order;
    });
    if (helper && half < count) helper->wait();
    for (Kept* kept : stale_) {
        kept->worked = frame_;
        damage_.push_back(kept->box);  // where it is
    }
}

// The frame's polygons in the painter's order, in four batches: the opaque
// floor, the see-through shadows, the opaque solids, the rings. Opaque
// polygons skip blending, which is most of a software fill's cost per pixel.
void StationPainter::assemble() {
    auto batch = [&](RasterBlend blend) {
        const int first = batches_.empty() ? 0 : batches_.back().first + batches_.back().count;
        const int count = static_cast<int>(runs_.size()) - first;
        if (count > 0) batches_.push_back(Batch{first, count, blend});
    };
    for (const Item& item : patches_) add(*item.kept, 0, static_cast<int>(item.kept->polygons.size()));
    batch(RasterBlend::Opaque);
    for (const Item& item : solids_) add(*item.kept, 0, item.kept->shadows);
    batch(RasterBlend::Blend);
    for (const Item& item : solids_) add(*item.kept, item.kept->shadows, static_cast<int>(item.kept->polygons.size()));
    batch(RasterBlend::Opaque);
    for (const Item& item : rings_) add(*item.kept, 0, static_cast<int>(item.kept->polygons.size()));
    batch(RasterBlend::Blend);
}

// Kept polygons [from, to) drawn next.
void StationPainter::add(const Kept& kept, int from, int to) {
    if (from >= to) return;
    runs_.push_back(Run{&kept, from, to, kept.box});
    for (int i = from; i < to; ++i) figures_.triangles += kept.polygons[i].count - 2;
}

// The runs of the shapes not worked out again this frame come in the order
// they came in the last frame, those of shapes no longer drawn left out:
// then every pixel outside the damaged boxes sees the same polygons in the
// same order as before. (Shapes of equal depth keep their scene order, which
// shapes joining or leaving the scene can change.)
bool StationPainter::unchangedInTheSameOrder() const {
    const auto unchanged = [this](const Run& run) { return run.kept->worked != frame_; };
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < lastRuns_.size() && (lastRuns_[i].kept->seen != frame_ || !unchanged(lastRuns_[i]))) ++i;
        while (j < runs_.size() && !unchanged(runs_[j])) ++j;
        if (i == lastRuns_.size() || j == runs_.size()) return i == lastRuns_.size() && j == runs_.size();
        if (!(lastRuns_[i] == runs_[j])) return false;
        ++i;
        ++j;
    }
}

// Shapes not drawn this frame (gone, or switched off) are forgotten, and
// where they were is damaged.
void StationPainter::sweep() {
    for (auto it = kept_.begin(); it != kept_.end();) {
        if (it->second.seen != frame_) {
            if (it->second.worked != 0) damage_.push_back(it->second.box);
            it = kept_.erase(it);
        } else {
            ++it;
        }
    }
}

void StationPainter::submit(SDL_Renderer* renderer) const {
    for (const Batch& b : batches_) {
        vertices_.clear();
        indices_.clear();
        for (int r = b.first; r < b.first + b.count; ++r) {
            const Kept& kept = *runs_[r].kept;
            for (int i = runs_[r].from; i < runs_[r].to; ++i) {
                const Polygon& p = kept.polygons[i];
                const int base = static_cast<int>(vertices_.size());
                for (int k = 0; k < p.count; ++k)
                    vertices_.push_back(SDL_Vertex{kept.points[p.first + k], p.colour, {0, 0}});
                for (int k = 1; k + 1 < p.count; ++k) indices_.insert(indices_.end(), {base, base + k, base + k + 1});
            }
        }
        SDL_SetRenderDrawBlendMode(renderer, b.blend == RasterBlend::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void StationPainter::submit(SoftwareRaster& raster) const {
    const int runs = static_cast<int>(runs_.size());
    for (const Batch& b : batches_)
        for (int r = b.first; r < b.first + b.count; ++r) {
            // The kept lists lie apart in memory: ask for the next ones' early.
            if (r + 2 < runs) __builtin_prefetch(runs_[r + 2].kept);
            if (r + 1 < runs) {
                const Kept& next = *runs_[r + 1].kept;
                __builtin_prefetch(next.polygons.data() + runs_[r + 1].from);
                __builtin_prefetch(next.points.data());
            }
            const Kept& kept = *runs_[r].kept;
            const SDL_FPoint* points = kept.points.data();
            for (int i = runs_[r].from; i < runs_[r].to; ++i) {
                const Polygon& p = kept.polygons[i];
                raster.fillFan(points + p.first, p.count, p.colour, b.blend);
            }
        }
}

void StationPainter::submit(SoftwareRaster& raster, const DirtyTiles& within, int rowFrom, int rowTo) const {
    raster.limitRows(rowFrom, rowTo);
    raster.onlyWithin(&within);
    for (const Batch& b : batches_)
        for (int r = b.first; r < b.first + b.count; ++r) {
            const PictureBox& all = runs_[r].box;
            const DirtyTiles::Rect around = DirtyTiles::around(all.left, all.top, all.right, all.bottom);
            if (!within.anyMarked(around.left, std::max(around.top, rowFrom), around.right,
                                  std::min(around.bottom, rowTo)))
                continue;
            const Kept& kept = *runs_[r].kept;
            const SDL_FPoint* points = kept.points.data();
            for (int i = runs_[r].from; i < runs_[r].to; ++i) {
                const Polygon& p = kept.polygons[i];
                const SDL_FPoint* c = points + p.first;
                const PictureBox around = boundsOf(c, p.count);
                const DirtyTiles::Rect box = DirtyTiles::around(around.left, around.top, around.right, around.bottom);
                if (within.anyMarked(box.left, std::max(box.top, rowFrom), box.right, std::min(box.bottom, rowTo)))
                    raster.fillFan(c, p.count, p.colour, b.blend);
            }
        }
    raster.onlyWithin(nullptr);
}

}  // namespace desktop
