// Position, rotation and scale relative to the parent, with world values
// derived through the parent chain (GLM).
//
// The world matrix and rotation are kept between calls, each with the inputs
// it was worked out from: the object's own local values (compared bit for
// bit), its parent and the parent's world values (by the number the parent's
// were last worked out under, unique over the run). A change anywhere up the
// chain, made through a setter or to the public fields directly, is seen at
// the next read; the values are the same to the bit as working them out anew.
// Reads are meant for the engine's own thread (the cache is written on read).
//
// Axes: y is up; an object faces along its local +z (forward), with +x to its
// right and +y up. Euler angles are in degrees and apply about z, then x, then
// y, so a positive y angle turns the forward axis towards +x and a positive x
// angle tips it down.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// The rotation of Euler angles in degrees (z, then x, then y; see above).
glm::quat rotationFromEuler(const glm::vec3& degrees);
// A rotation whose forward axis is direction and whose up axis lies towards up.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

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

    // World directions of the local axes (unit length).
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so that its forward axis points at a world point and its
    // up axis lies towards worldUp. A target at the object's own position changes
    // nothing; looking straight along worldUp keeps the current right axis level.
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

private:
    friend class SceneObject;
    // The world values as last worked out, and what they were worked out from.
    struct WorldCache {
        glm::mat4 world{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 inverse{1.0f};  // of world, when inverseOf == version
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: never worked out
        std::uint64_t inverseOf = 0;
    };
    // The cache, worked out again first where its inputs changed.
    const WorldCache& world() const;
    const glm::mat4& inverseWorld() const;

    SceneObject* owner_ = nullptr;
    mutable WorldCache cache_;
};

}  // namespace engine
