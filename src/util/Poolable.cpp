/*
 * Lets game code take and give back copies without knowing whether they are pooled. An immediate
 * return goes through Repool(), while a delayed one only sets a countdown that update() runs down
 * before calling Repool() itself. Objects that cannot be pooled go through the engine's
 * instantiate and destroy instead.
 */
#include "util/Poolable.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "util/PoolManager.h"

namespace Core::Utilities {

bool Poolable::CanRepool(const engine::SceneObject* object, Poolable*& poolable) {
    poolable = object ? object->getComponent<Poolable>() : nullptr;
    return poolable && poolable->pool && PoolManager::instanceExists();
}

engine::SceneObject& Poolable::TryGetPoolable(const engine::SceneObject& templateObject) {
    Poolable* templateComponent = templateObject.getComponent<Poolable>();
    if (templateComponent && PoolManager::instanceExists())
        return PoolManager::instance()->GetPoolable(*templateComponent).sceneObject();
    return engine::instantiate(templateObject);
}

void Poolable::TryPool(engine::SceneObject* object) {
    if (!object) return;
    Poolable* poolable = nullptr;
    if (CanRepool(object, poolable))
        poolable->Repool();
    else
        engine::destroy(object);
}

void Poolable::TryPool(engine::SceneObject* object, float delay) {
    if (!object) return;
    Poolable* poolable = nullptr;
    if (CanRepool(object, poolable)) {
        poolable->_isPool = true;
        poolable->_poolTimer = delay;
    } else {
        engine::destroy(object, delay);
    }
}

void Poolable::Repool() {
    _isPool = false;
    _poolTimer = 0.0f;
    if (!pool || !PoolManager::instanceExists()) {
        engine::destroy(&sceneObject());
        return;
    }
    PoolManager& manager = *PoolManager::instance();
    sceneObject().setParent(&manager.sceneObject(), false);
    manager.ReturnPoolable(*this);
}

void Poolable::update() {
    if (!_isPool) return;
    _poolTimer -= engine::Time::deltaTime();
    // With a delay of 0.5 and frames of 0.2 seconds the timer goes 0.3, 0.1, -0.1, so the copy
    // returns on the third update.
    if (_poolTimer <= 0.0f) Repool();
}

std::unique_ptr<engine::Component> Poolable::clone() const {
    // The copy constructor also takes over the pool pointer and timer; left in place, a clone
    // would try to return to a pool that never made it.
    auto copy = std::make_unique<Poolable>(*this);
    copy->pool = nullptr;
    copy->_isPool = false;
    copy->_poolTimer = 0.0f;
    return copy;
}

}  // namespace Core::Utilities
