#include "StationPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "HelperThread.h"
#include "engine/Camera.h"
#include "engine/SceneObject.h"
#include "engine/Shape.h"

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

}  // namespace

// The matrix products are written out: a frame projects some 50,000 corners,
// and of each product only a row or three is needed.
namespace {

glm::vec3 transformPoint(const glm::mat4& m, const glm::vec3& p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

}  // namespace

float StationPainter::depthOf(const glm::vec3& p) const {
    return view_[0][2] * p.x + view_[1][2] * p.y + view_[2][2] * p.z + view_[3][2];
}

StationPainter::Projected StationPainter::project(const glm::vec3& world) const {
    return project(world, depthOf(world));
}

StationPainter::Projected StationPainter::project(const glm::vec3& p, float depth) const {
    const glm::mat4& m = viewProjection_;
    const float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    const float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    const float cw = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    const float w = std::fabs(cw) < 1e-6f ? 1e-6f : cw;
    return {glm::vec2((x / w * 0.5f + 0.5f) * width_, (0.5f - y / w * 0.5f) * height_), depth};
}

// The lists grow by the polygon's size once and are written in place: the
// painter emits some 45,000 triangles a frame.
void StationPainter::polygon(const Projected* corners, int count, SDL_Color colour) {
    const std::size_t base = vertices_.size(), at = indices_.size();
    vertices_.resize(base + static_cast<std::size_t>(count));
    indices_.resize(at + 3 * static_cast<std::size_t>(count - 2));
    SDL_Vertex* v = vertices_.data() + base;
    for (int i = 0; i < count; ++i) v[i] = SDL_Vertex{{corners[i].screen.x, corners[i].screen.y}, colour, {0, 0}};
    int* out = indices_.data() + at;
    const int first = static_cast<int>(base);
    for (int i = 1; i + 1 < count; ++i) {
        *out++ = first;
        *out++ = first + i;
        *out++ = first + i + 1;
    }
    figures_.triangles += count - 2;
}

// A disc as the convex polygon of its rim, fanned from its first corner like
// any other polygon (the software fill then fills it whole, a row one span).
void StationPainter::disc(glm::vec2 centre, float radius, SDL_Color colour, int segments) {
    const int base = static_cast<int>(vertices_.size());
    // Round the circle by turning one step at a time: two multiplications a
    // corner instead of a sine and a cosine (five hundred heads a frame).
    const float step = 6.2831853f / static_cast<float>(segments);
    const float c = std::cos(step), sn = std::sin(step);
    float dx = radius, dy = 0;
    for (int i = 0; i < segments; ++i) {
        vertices_.push_back(SDL_Vertex{{centre.x + dx, centre.y + dy}, colour, {0, 0}});
        const float nx = dx * c - dy * sn;
        dy = dx * sn + dy * c;
        dx = nx;
    }
    for (int i = 1; i + 1 < segments; ++i) {
        indices_.push_back(base);
        indices_.push_back(base + i);
        indices_.push_back(base + i + 1);
    }
    figures_.triangles += segments - 2;
}

// Projects a convex polygon into scratch_, cut at the near plane first: a
// corner behind the camera has no place on the screen, and projected as it
// is it would throw the face across the whole picture. The corners' count
// after the cut; 0 when nothing of the face is in front.
int StationPainter::projectClipped(const glm::vec3* world, int count) {
    scratch_.clear();
    std::array<float, kMaxCorners> depth{};
    count = std::min(count, kMaxCorners);
    bool allIn = true, anyIn = false;
    for (int i = 0; i < count; ++i) {
        depth[i] = depthOf(world[i]);
        const bool in = depth[i] >= near_;
        allIn = allIn && in;
        anyIn = anyIn || in;
    }
    if (!anyIn) return 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const bool in = depth[i] >= near_;
        if (in) scratch_.push_back(project(world[i], depth[i]));
        if (!allIn && in != (depth[j] >= near_)) {
            const float t = (near_ - depth[i]) / (depth[j] - depth[i]);
            scratch_.push_back(project(world[i] + (world[j] - world[i]) * t));
        }
    }
    return static_cast<int>(scratch_.size());
}

int StationPainter::projectFace(const Item& item, const engine::ShapeMesh& mesh, const engine::ShapeFace& face) {
    const auto& corners = mesh.corners;
    const int count = std::min<int>(face.count, kMaxCorners);
    for (int i = 0; i < count; ++i) worldCorners_[i] = transformPoint(item.world, corners[face.first + i]);
    return projectClipped(worldCorners_.data(), count);
}

void StationPainter::drawPatch(const Item& item) {
    const auto& mesh = item.shape->mesh();
    const SDL_Color colour = toSdl(item.shape->colour);
    for (const auto& face : mesh.faces) {
        const int count = projectFace(item, mesh, face);
        if (count >= 3) polygon(scratch_.data(), count, colour);
    }
}

void StationPainter::drawShadow(const Item& item) {
    const engine::Shape& s = *item.shape;
    const glm::vec3 centre(item.world * glm::vec4(s.offset, 1.0f));
    // The footprint's half extents along the object's own axes, a little larger than the solid.
    const glm::vec3 ax(item.world * glm::vec4(s.size.x * 0.62f, 0, 0, 0));
    const glm::vec3 az(item.world * glm::vec4(0, 0, s.size.z * 0.62f, 0));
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

void StationPainter::drawBall(const Item& item) {
    const engine::Shape& s = *item.shape;
    const glm::vec3 centre(item.world * glm::vec4(s.offset, 1.0f));
    const float radiusWorld = s.size.x * 0.5f * glm::length(glm::vec3(item.world[0]));
    const Projected c = project(centre);
    if (c.depth < near_) return;
    const Projected edge = project(centre + cameraRight_ * radiusWorld);
    const float r = glm::length(edge.screen - c.screen);
    if (r < 0.3f) return;
    const int segments = std::clamp(static_cast<int>(r * 1.5f), 8, 24);
    disc(c.screen, r, toSdl(s.colour, kShadedWall + 0.12f), segments);
    disc(c.screen + glm::vec2(-0.22f * r, -0.22f * r), r * 0.72f, toSdl(s.colour, kRoof), segments);
}

// A band between two radii from the top of the circle, clockwise on the
// screen (y grows downwards), for `turn` of the whole way round.
void StationPainter::arc(glm::vec2 centre, float outer, float inner, float turn, SDL_Color colour) {
    const int segments = std::max(2, static_cast<int>(std::ceil(turn * std::clamp(outer * 1.2f, 20.0f, 48.0f))));
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * turn * static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d(std::sin(a), -std::cos(a));
        vertices_.push_back(SDL_Vertex{{centre.x + d.x * outer, centre.y + d.y * outer}, colour, {0, 0}});
        vertices_.push_back(SDL_Vertex{{centre.x + d.x * inner, centre.y + d.y * inner}, colour, {0, 0}});
    }
    for (int i = 0; i < segments; ++i) {
        const int o = base + 2 * i;
        indices_.insert(indices_.end(), {o, o + 2, o + 1, o + 1, o + 2, o + 3});
    }
    figures_.triangles += 2 * segments;
}

void StationPainter::drawRing(const Item& item) {
    const engine::Shape& s = *item.shape;
    const float turn = std::clamp(s.fill, 0.0f, 1.0f);
    if (turn <= 0.0f) return;
    const glm::vec3 centre(item.world * glm::vec4(s.offset, 1.0f));
    const float scale = glm::length(glm::vec3(item.world[0]));
    const Projected c = project(centre);
    if (c.depth < near_) return;
    const float perMetre = std::max(glm::length(project(centre + cameraRight_).screen - c.screen), kRingPixelsPerMetre);
    const float outer = s.size.x * 0.5f * scale * perMetre;
    const float inner = std::max(0.0f, outer - std::max(s.size.z * scale * perMetre, 2.0f));
    if (outer < 1.0f) return;
    arc(c.screen, outer, inner, turn, toSdl(s.colour));
}

void StationPainter::drawSolid(const Item& item) {
    const engine::Shape& s = *item.shape;
    if (s.kind == engine::ShapeKind::Ball) return drawBall(item);
    const auto& mesh = s.mesh();
    // Normals through the inverse transpose, so a stretched object keeps them square to its faces.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item.world)));
    for (const auto& face : mesh.faces) {
        // A face turned away from the camera is dropped before any of its corners is projected: half the faces.
        const glm::vec3 n = normals * face.normal;
        const glm::vec3 sight =
            orthographic_ ? cameraForward_ : transformPoint(item.world, mesh.corners[face.first]) - cameraPosition_;
        if (glm::dot(n, sight) >= 0.0f) continue;
        const int count = projectFace(item, mesh, face);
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

void StationPainter::tessellate(const engine::Camera* camera, int pixelWidth, int pixelHeight, HelperThread* helper) {
    figures_ = {};
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    patches_.clear();
    solids_.clear();
    rings_.clear();
    if (!camera) return;
    width_ = static_cast<float>(pixelWidth);
    height_ = static_cast<float>(pixelHeight);
    view_ = camera->worldToCameraMatrix();
    near_ = camera->nearClipPlane;
    viewProjection_ = camera->projectionMatrix() * view_;
    const glm::mat4 cameraToWorld = glm::inverse(view_);
    cameraRight_ = glm::normalize(glm::vec3(cameraToWorld[0]));
    cameraPosition_ = glm::vec3(cameraToWorld[3]);
    cameraForward_ = glm::normalize(glm::vec3(cameraToWorld[2]));  // camera space looks along +z
    orthographic_ = camera->orthographic;

    int order = 0;
    // The registry holds only enabled shapes of active objects (Shape.h).
    for (const engine::Shape* shape : engine::Shape::all()) {
        const glm::mat4 world = shape->sceneObject().transform().worldMatrix();
        const float depth = (view_ * world * glm::vec4(shape->offset + glm::vec3(0, shape->size.y * 0.5f, 0), 1)).z;
        Item item{shape, world, depth, order++};
        (shape->kind == engine::ShapeKind::Patch  ? patches_
         : shape->kind == engine::ShapeKind::Ring ? rings_
                                                  : solids_)
            .push_back(item);
    }
    figures_.shapes = order;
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

    // Four batches: the opaque floor, the see-through shadows, the opaque
    // solids, the rings. Opaque triangles skip blending, which is most of a
    // software fill's cost per pixel.
    auto batch = [&](RasterBlend blend) {
        const int first = batches_.empty() ? 0 : batches_.back().first + batches_.back().count;
        const int count = static_cast<int>(indices_.size()) - first;
        if (count > 0) batches_.push_back(Batch{first, count, blend});
    };
    // With a helper thread, the nearer solids are tessellated there, into a
    // painter of its own, while this one does the floor, the shadows and the
    // farther solids; its triangles then follow these, in the same order as
    // one thread's. Each shape is read by one thread only.
    const std::size_t nearFrom = helper ? solids_.size() * 9 / 20 : solids_.size();
    auto nearerSolids = [this, nearFrom] {
        for (std::size_t i = nearFrom; i < solids_.size(); ++i) nearer_->drawSolid(solids_[i]);
    };
    if (helper) {
        if (!nearer_) nearer_ = std::make_unique<StationPainter>();
        nearer_->startLike(*this);
        helper->run(nearerSolids);
    }
    for (const Item& item : patches_) drawPatch(item);
    batch(RasterBlend::Opaque);
    for (const Item& item : solids_)
        if (item.shape->castShadow && item.shape->kind != engine::ShapeKind::Ball) drawShadow(item);
    batch(RasterBlend::Blend);
    for (std::size_t i = 0; i < nearFrom; ++i) drawSolid(solids_[i]);
    if (helper) {
        helper->wait();
        append(*nearer_);
    }
    batch(RasterBlend::Opaque);
    for (const Item& item : rings_) drawRing(item);
    batch(RasterBlend::Blend);
}

void StationPainter::startLike(const StationPainter& main) {
    figures_ = {};
    vertices_.clear();
    indices_.clear();
    view_ = main.view_;
    viewProjection_ = main.viewProjection_;
    cameraRight_ = main.cameraRight_;
    cameraPosition_ = main.cameraPosition_;
    cameraForward_ = main.cameraForward_;
    orthographic_ = main.orthographic_;
    width_ = main.width_;
    height_ = main.height_;
    near_ = main.near_;
}

void StationPainter::append(const StationPainter& other) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    const std::size_t first = indices_.size();
    indices_.insert(indices_.end(), other.indices_.begin(), other.indices_.end());
    for (std::size_t i = first; i < indices_.size(); ++i) indices_[i] += base;
    figures_.triangles += other.figures_.triangles;
}

void StationPainter::submit(SDL_Renderer* renderer) const {
    for (const Batch& b : batches_) {
        SDL_SetRenderDrawBlendMode(renderer, b.blend == RasterBlend::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data() + b.first, b.count);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void StationPainter::submit(SoftwareRaster& raster) const {
    for (const Batch& b : batches_)
        raster.fill(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data() + b.first, b.count, b.blend);
}

}  // namespace desktop
