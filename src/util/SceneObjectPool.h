// Pools of whole scene objects: the same two levels as the component pools.
// SceneObjectPool hides an object while it is pooled and shows it when handed
// out; elements are engine::ObjectRef, so a destroyed object reads as missing
// and is dropped. AutoSceneObjectTemplatePool copies a template object and
// runs an optional initialiser on each copy.
#pragma once

#include <functional>
#include <string>

#include "engine/SceneObject.h"
#include "util/Pool.h"

namespace Core::Utilities {

class SceneObjectPool : public Pool<engine::ObjectRef> {
public:
    SceneObjectPool(Factory factory, Action reset, int initialCapacity);
    explicit SceneObjectPool(Factory factory);
    SceneObjectPool(Factory factory, int initialCapacity);

    std::string ToString() const override;

protected:
    void OnMade(engine::ObjectRef& item) override;
    void OnTaken(engine::ObjectRef& item) override;
    void OnReturning(engine::ObjectRef& item) override;
    bool IsGone(const engine::ObjectRef& item) const override;
    std::string DescribeItem(const engine::ObjectRef& item) const override;
};

class AutoSceneObjectTemplatePool : public SceneObjectPool {
public:
    using Initializer = std::function<void(engine::SceneObject&)>;

    // The initial capacity is filled once the template and initialiser are set.
    AutoSceneObjectTemplatePool(const engine::SceneObject& templateObject, Initializer initialize = {},
                                int initialCapacity = 0);

    // The template, missing once it is destroyed (the pool then makes nothing new).
    engine::SceneObject* Template() const { return m_Template.get(); }

    std::string ToString() const override;

protected:
    engine::ObjectRef m_Template;
    Initializer m_Initialize;

private:
    engine::ObjectRef MakeCopy();
};

}  // namespace Core::Utilities
