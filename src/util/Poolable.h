// Poolable: the component on every template whose copies are recycled by the
// pool manager. TryGetPoolable / TryPool are the ways the game takes and gives
// back such copies: pooled when the template carries a Poolable and a pool
// manager exists, plain copies and destroys otherwise.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class SceneObject;
}

namespace Core::Utilities {

template <class T>
class AutoComponentTemplatePool;

class Poolable : public engine::Component {
public:
    // Size of the pool made for this template.
    int initialPoolCapacity = 10;
    // The pool this copy came from; null for templates and plain copies.
    AutoComponentTemplatePool<Poolable>* pool = nullptr;

    Poolable() = default;
    explicit Poolable(int initialPoolCapacity) : initialPoolCapacity(initialPoolCapacity) {}

    // A copy of the template, from its pool when possible.
    static engine::SceneObject& TryGetPoolable(const engine::SceneObject& templateObject);
    // Gives an object back: repooled when it came from a pool of the living
    // manager, destroyed otherwise. A null object is ignored.
    static void TryPool(engine::SceneObject* object);
    // The same after delay seconds of game time.
    static void TryPool(engine::SceneObject* object, float delay);

    // Puts this copy under the manager's object (keeping its local
    // coordinates) and returns it to its pool; a pending delayed return is dropped.
    void Repool();

    // A delayed return is pending.
    bool isPoolPending() const { return _isPool; }
    float poolTimer() const { return _poolTimer; }

    void update() override;
    // Copies carry the capacity only: pool membership and pending returns are the original's own.
    std::unique_ptr<engine::Component> clone() const override;
    std::string_view typeName() const override { return "Poolable"; }

private:
    friend class PoolManager;
    static bool CanRepool(const engine::SceneObject* object, Poolable*& poolable);

    bool _isPool = false;
    float _poolTimer = 0.0f;
};

}  // namespace Core::Utilities
