// PoolManager: the single component that owns the game's template pools. At
// creation it makes a pool for every authored template (each with the
// template's initialPoolCapacity; every copy lives under the manager's
// object); other templates get theirs on first use.
#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"
#include "util/ComponentPool.h"
#include "util/Poolable.h"
#include "util/Singleton.h"

namespace Core::Utilities {

class PoolManager : public Singleton<PoolManager> {
public:
    // Templates to pool from the start (set through the constructor so they
    // are known at creation; unset entries are skipped).
    std::vector<engine::ComponentRef<Poolable>> poolables;

    PoolManager() = default;
    explicit PoolManager(std::vector<engine::ComponentRef<Poolable>> authored) : poolables(std::move(authored)) {}
    ~PoolManager() override;

    // An element of the template's pool (made on first use), its `pool` set.
    Poolable& GetPoolable(Poolable& templateComponent);
    // Back to its pool; one without a pool (not from this manager) is destroyed, with an error line.
    void ReturnPoolable(Poolable& poolable);

    // The template's pool, or null when none was made yet.
    AutoComponentTemplatePool<Poolable>* FindPool(const Poolable& templateComponent) const;

    void onCreate() override;
    void onDestroy() override;
    std::string_view typeName() const override { return "PoolManager"; }

private:
    AutoComponentTemplatePool<Poolable>& PoolFor(Poolable& templateComponent);
    void ReleasePools();

    // Template to its pool; a pool stays while its template lives or not, so
    // copies handed out can always come back.
    std::vector<std::pair<engine::ComponentRef<Poolable>, std::unique_ptr<AutoComponentTemplatePool<Poolable>>>>
        m_Pools;
};

}  // namespace Core::Utilities
