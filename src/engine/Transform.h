// Position, rotation and scale relative to the parent, with world values
// derived through the parent chain (GLM).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

class Transform {
public:
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    glm::vec3 position() const;  // world
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;  // world
    void setRotation(const glm::quat& world);
    glm::vec3 lossyScale() const;

private:
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
};

}  // namespace engine
