/*
 * Keeps one pool per template and moves copies between the game and those pools. Taking a copy
 * looks up the template's pool, builds it if there is none, and marks the copy with it; that mark
 * later sends the copy home. On destruction the marks are wiped first, because copies that are out
 * can outlive the pools they point to.
 */
#include "util/PoolManager.h"

#include "engine/Log.h"

namespace Core::Utilities {

PoolManager::~PoolManager() = default;

void PoolManager::onCreate() {
    Singleton<PoolManager>::onCreate();
    // For a duplicate manager the base call has already asked for its object to be destroyed, so
    // it must not fill pools of its own.
    if (!isInstance()) return;
    for (const auto& templateRef : poolables)
        if (Poolable* templateComponent = templateRef.get()) PoolFor(*templateComponent);
}

void PoolManager::onDestroy() {
    ReleasePools();
    Singleton<PoolManager>::onDestroy();
}

AutoComponentTemplatePool<Poolable>* PoolManager::FindPool(const Poolable& templateComponent) const {
    for (const auto& [templateRef, pool] : m_Pools)
        if (templateRef.get() == &templateComponent) return pool.get();
    return nullptr;
}

AutoComponentTemplatePool<Poolable>& PoolManager::PoolFor(Poolable& templateComponent) {
    if (auto* pool = FindPool(templateComponent)) return *pool;
    auto underManager = [this](Poolable& copy) { copy.sceneObject().setParent(&sceneObject()); };
    auto pool = std::make_unique<AutoComponentTemplatePool<Poolable>>(templateComponent, underManager,
                                                                      templateComponent.initialPoolCapacity);
    // Refers to the pool on the heap, so it stays valid when the pointer moves into the list and
    // when the list reallocates.
    auto& made = *pool;
    m_Pools.emplace_back(&templateComponent, std::move(pool));
    return made;
}

Poolable& PoolManager::GetPoolable(Poolable& templateComponent) {
    auto& pool = PoolFor(templateComponent);
    Poolable& poolable = *pool.Get().get();
    poolable.pool = &pool;
    // ReturnPoolable leaves a pending delayed return in place, so it is cleared here; otherwise
    // update() could send the copy back while it is in use.
    poolable._isPool = false;
    poolable._poolTimer = 0.0f;
    return poolable;
}

void PoolManager::ReturnPoolable(Poolable& poolable) {
    if (!poolable.pool) {
        engine::Log::error("PoolManager: \"" + poolable.sceneObject().name() +
                           "\" came from no pool and is destroyed instead");
        engine::destroy(&poolable.sceneObject());
        return;
    }
    poolable.pool->Return(&poolable);
}

void PoolManager::ReleasePools() {
    // Copies still out outlive their pools: they forget them and are destroyed when given back.
    for (const auto& entry : m_Pools)
        for (const auto& item : entry.second->All())
            if (Poolable* poolable = item.get(); poolable && poolable->pool == entry.second.get())
                poolable->pool = nullptr;
}

}  // namespace Core::Utilities
