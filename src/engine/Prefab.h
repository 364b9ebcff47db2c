// A prefab: an object tree read from a file under assets/scenes/prefabs/ (the
// scene format, one root object), kept as a template and copied on demand,
// such as a passenger or a vehicle. Copies are made by the engine's
// instantiate; references inside the prefab point into each copy, not into
// the template.
//
// The template lives in the scene under an inactive holder that survives scene
// changes, so its components never run. Get prefabs from the SceneLoader
// (Engine::scenes().prefab("passenger")) or instantiatePrefab().
#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/FieldReader.h"
#include "engine/SceneObject.h"

namespace engine {

class Prefab {
public:
    const std::string& name() const { return name_; }
    // The template (null once destroyed); change it and later copies change too.
    SceneObject* root() const { return root_.get(); }

    // A copy at the template's own position under parent (a root without one).
    SceneObject& instantiate(SceneObject* parent = nullptr) const;
    // A copy placed at a world position and rotation.
    SceneObject& instantiate(const glm::vec3& position, const glm::quat& rotation, SceneObject* parent = nullptr) const;

private:
    friend class SceneLoader;
    // A reference inside the template, by position in the tree (preorder).
    struct Binding {
        std::size_t object;     // holding the component
        std::size_t component;  // its index on that object
        std::size_t index;      // in a reference array
        std::size_t target;     // object referred to
        FieldReader::Bind bind;
    };
    std::string name_;
    ObjectRef root_;
    std::size_t objectCount_ = 0;
    std::vector<Binding> bindings_;
};

}  // namespace engine
