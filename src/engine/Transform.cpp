#include "engine/Transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace engine {

namespace {
const Transform* parentOf(const SceneObject* owner) {
    return owner && owner->parent() ? &owner->parent()->transform() : nullptr;
}

// The bits, not the values: a change from 0 to -0, or to a NaN, is a change
// the cached world values must follow, and a compare of members would miss it.
template <typename T>
bool sameBits(const T& a, const T& b) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits on purpose, as said above
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Numbers the world values are worked out under: never the same twice, so a
// parent freed and another made where it was cannot pass for it.
std::uint64_t nextVersion() {
    static std::uint64_t last = 0;
    return ++last;
}
}  // namespace

// The rightmost factor acts first. With (90, 90, 0) the x turn tips forward from +z to -y, and the
// y turn then leaves it pointing down.
glm::quat rotationFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat x = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat y = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat z = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return y * x * z;
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length also ends in the identity rotation.
    if (!(length > 1e-7f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = direction / length;
    glm::vec3 r = glm::cross(up, f);
    // When up and direction are parallel the cross product vanishes and could not be normalised.
    // Looking straight up with the default up gives r = (1, 0, 0) and u = (0, 0, -1).
    if (glm::length(r) < 1e-6f) {
        // Looking along up: the right axis is world x (or z when looking along x),
        // made square to the direction.
        const glm::vec3 side = std::abs(f.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        r = side - f * glm::dot(side, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are the images of local x, y and z, which makes +z the forward axis.
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// Scale acts first, then rotation, then translation, so the position is not affected by the
// object's own scale.
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

const Transform::WorldCache& Transform::world() const {
    const Transform* parent = parentOf(owner_);
    const WorldCache* up = parent ? &parent->world() : nullptr;
    const std::uint64_t parentVersion = up ? up->version : 0;
    WorldCache& c = cache_;
    if (c.version != 0 && c.parent == parent && c.parentVersion == parentVersion &&
        sameBits(c.localPosition, localPosition) && sameBits(c.localRotation, localRotation) &&
        sameBits(c.localScale, localScale))
        return c;
    c.world = up ? up->world * localMatrix() : localMatrix();
    c.rotation = up ? up->rotation * localRotation : localRotation;
    c.localPosition = localPosition;
    c.localRotation = localRotation;
    c.localScale = localScale;
    c.parent = parent;
    c.parentVersion = parentVersion;
    c.version = nextVersion();
    return c;
}

const glm::mat4& Transform::inverseWorld() const {
    const WorldCache& c = world();
    if (c.inverseOf != c.version) {
        cache_.inverse = glm::inverse(c.world);
        cache_.inverseOf = c.version;
    }
    return c.inverse;
}

glm::mat4 Transform::worldMatrix() const { return world().world; }

glm::vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    if (!parent) return localPosition;
    return glm::vec3(parent->world().world * glm::vec4(localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* parent = parentOf(owner_);
    localPosition = parent ? glm::vec3(parent->inverseWorld() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->world().rotation * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* parent = parentOf(owner_);
    localRotation = parent ? glm::inverse(parent->world().rotation) * world : world;
}

// Multiplies the scales axis by axis and ignores rotation, so it is exact only while no rotated
// child sits under an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldTarget - position();
    if (!(glm::length(direction) > 1e-7f)) return;
    glm::vec3 up = worldUp;
    // With worldUp along the view line, the object's present up axis decides the roll. If that is
    // parallel too, as for a level object looking straight up, lookRotation picks its own right
    // axis.
    if (glm::length(glm::cross(up, glm::normalize(direction))) < 1e-6f) up = this->up();
    setRotation(lookRotation(direction, up));
}

}  // namespace engine
