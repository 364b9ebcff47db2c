#include "engine/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/SceneObject.h"

namespace engine {

namespace {
const Transform* parentOf(const SceneObject* owner) {
    return owner && owner->parent() ? &owner->parent()->transform() : nullptr;
}
}  // namespace

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::worldMatrix() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentOf(owner_);
    if (!parent) return localPosition;
    return glm::vec3(parent->worldMatrix() * glm::vec4(localPosition, 1.0f));
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* parent = parentOf(owner_);
    localPosition = parent ? glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* parent = parentOf(owner_);
    localRotation = parent ? glm::inverse(parent->rotation()) * world : world;
}

glm::vec3 Transform::lossyScale() const {
    const Transform* parent = parentOf(owner_);
    return parent ? parent->lossyScale() * localScale : localScale;
}

}  // namespace engine
