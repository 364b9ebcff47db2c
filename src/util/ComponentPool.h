// Pools of components. ComponentPool<T> hides an element's scene object while
// it is pooled and shows it when handed out; elements are engine::ComponentRef<T>,
// so one whose object was destroyed reads as missing and is dropped.
// AutoComponentTemplatePool<T> makes its elements by copying a template object
// and running an optional initialiser on each copy.
#pragma once

#include <string>
#include <utility>

#include "engine/SceneObject.h"
#include "util/Pool.h"

namespace Core::Utilities {

namespace detail {
std::string DescribeSceneObject(const engine::SceneObject* object);
// Copies the template object; the copy is destroyed again when it lacks the
// component the pool needs (engine::instantiate could not copy it).
engine::SceneObject* CopyTemplate(const engine::SceneObject& original);
void DiscardCopy(engine::SceneObject& copy);
}  // namespace detail

template <class T>
class ComponentPool : public Pool<engine::ComponentRef<T>> {
public:
    using Item = engine::ComponentRef<T>;
    using typename Pool<Item>::Factory;
    using typename Pool<Item>::Action;

    ComponentPool(Factory factory, Action reset, int initialCapacity)
        : Pool<Item>(std::move(factory), std::move(reset), 0) {
        this->Grow(initialCapacity);
    }
    explicit ComponentPool(Factory factory) : ComponentPool(std::move(factory), Action{}, 0) {}
    ComponentPool(Factory factory, int initialCapacity)
        : ComponentPool(std::move(factory), Action{}, initialCapacity) {}

    std::string ToString() const override {
        return detail::DescribeCounts("ComponentPool", this->m_All.size(), this->m_Available.size());
    }

protected:
    void OnMade(Item& item) override { item->sceneObject().setActive(false); }
    void OnTaken(Item& item) override { item->sceneObject().setActive(true); }
    void OnReturning(Item& item) override { item->sceneObject().setActive(false); }
    bool IsGone(const Item& item) const override { return !item; }
    std::string DescribeItem(const Item& item) const override {
        return detail::DescribeSceneObject(item ? &item->sceneObject() : nullptr);
    }
};

template <class T>
class AutoComponentTemplatePool : public ComponentPool<T> {
public:
    using Initializer = std::function<void(T&)>;

    // The initial capacity is filled once the template and initialiser are set.
    AutoComponentTemplatePool(T& templateComponent, Initializer initialize = {}, int initialCapacity = 0)
        : ComponentPool<T>([this] { return MakeCopy(); }, typename ComponentPool<T>::Action{}, 0),
          m_Template(&templateComponent),
          m_Initialize(std::move(initialize)) {
        this->Grow(initialCapacity);
    }

    // The template, missing once its object is destroyed (the pool then makes nothing new).
    T* Template() const { return m_Template.get(); }

    std::string ToString() const override {
        const T* t = m_Template.get();
        return detail::DescribeCounts(
            ("AutoComponentTemplatePool of " + detail::DescribeSceneObject(t ? &t->sceneObject() : nullptr)).c_str(),
            this->m_All.size(), this->m_Available.size());
    }

protected:
    engine::ComponentRef<T> m_Template;
    Initializer m_Initialize;

private:
    engine::ComponentRef<T> MakeCopy() {
        const T* original = m_Template.get();
        if (!original) return {};
        engine::SceneObject* copy = detail::CopyTemplate(original->sceneObject());
        if (!copy) return {};
        T* component = copy->getComponent<T>();
        if (!component) {
            detail::DiscardCopy(*copy);
            return {};
        }
        if (m_Initialize) m_Initialize(*component);
        return component;
    }
};

}  // namespace Core::Utilities
