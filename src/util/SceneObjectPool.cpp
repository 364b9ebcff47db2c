/*
 * Pools scene objects by making them inactive when they are made or returned and active when they
 * are taken. The template variant supplies the factory itself: Grow() calls MakeCopy(), which
 * instantiates the template and runs the initialiser before the copy is hidden and stored.
 */
#include "util/SceneObjectPool.h"

#include "util/ComponentPool.h"

namespace Core::Utilities {

SceneObjectPool::SceneObjectPool(Factory factory, Action reset, int initialCapacity)
    : Pool(std::move(factory), std::move(reset), 0) {
    // The base gets capacity 0 because virtual calls made during its constructor reach only Pool's
    // own empty OnMade(); growing there would skip hiding the new objects.
    Grow(initialCapacity);
}

SceneObjectPool::SceneObjectPool(Factory factory) : SceneObjectPool(std::move(factory), Action{}, 0) {}

SceneObjectPool::SceneObjectPool(Factory factory, int initialCapacity)
    : SceneObjectPool(std::move(factory), Action{}, initialCapacity) {}

std::string SceneObjectPool::ToString() const {
    return detail::DescribeCounts("SceneObjectPool", m_All.size(), m_Available.size());
}

void SceneObjectPool::OnMade(engine::ObjectRef& item) { item->setActive(false); }
void SceneObjectPool::OnTaken(engine::ObjectRef& item) { item->setActive(true); }
void SceneObjectPool::OnReturning(engine::ObjectRef& item) { item->setActive(false); }
bool SceneObjectPool::IsGone(const engine::ObjectRef& item) const { return !item; }
std::string SceneObjectPool::DescribeItem(const engine::ObjectRef& item) const {
    return detail::DescribeSceneObject(item.get());
}

AutoSceneObjectTemplatePool::AutoSceneObjectTemplatePool(const engine::SceneObject& templateObject,
                                                         Initializer initialize, int initialCapacity)
    : SceneObjectPool([this] { return MakeCopy(); }, Action{}, 0),
      m_Template(&templateObject),
      m_Initialize(std::move(initialize)) {
    // Growing waits until here because MakeCopy() reads m_Template and m_Initialize, which are
    // constructed after the base.
    Grow(initialCapacity);
}

std::string AutoSceneObjectTemplatePool::ToString() const {
    return detail::DescribeCounts(
        ("AutoSceneObjectTemplatePool of " + detail::DescribeSceneObject(m_Template.get())).c_str(), m_All.size(),
        m_Available.size());
}

engine::ObjectRef AutoSceneObjectTemplatePool::MakeCopy() {
    const engine::SceneObject* original = m_Template.get();
    // Grow() skips an empty reference, so once the template is gone Get() still hands out stored
    // copies and throws when none is left.
    if (!original) return {};
    engine::SceneObject& copy = engine::instantiate(*original);
    if (m_Initialize) m_Initialize(copy);
    return copy.ref();
}

}  // namespace Core::Utilities
