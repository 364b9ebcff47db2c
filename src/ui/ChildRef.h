// A widget's reference to a component on one of its descendants, kept as the
// path of names from the widget's object ("Label", "Fill/Bar"). A copy of the
// widget (instantiate from a template) finds the same part in its own copy,
// which a plain pointer would not. A target outside the widget's own subtree
// is kept as a direct reference instead.
#pragma once

#include <string>
#include <utility>

#include "engine/SceneObject.h"

namespace ui {

template <class T>
class ChildRef {
public:
    ChildRef() = default;
    explicit ChildRef(std::string path) : path_(std::move(path)) {}
    ChildRef(const ChildRef& o) : path_(o.path_), cached_(o.path_.empty() ? o.cached_ : engine::ComponentRef<T>{}) {}
    ChildRef& operator=(const ChildRef& o) {
        path_ = o.path_;
        cached_ = o.path_.empty() ? o.cached_ : engine::ComponentRef<T>{};
        return *this;
    }

    const std::string& path() const { return path_; }
    void setPath(std::string path) {
        path_ = std::move(path);
        cached_ = {};
    }
    // Points at the target: by path when it lies under `owner` (or is it), directly otherwise.
    void set(const engine::SceneObject& owner, T* target) {
        path_.clear();
        cached_ = target;
        if (!target) return;
        std::string path;
        for (const engine::SceneObject* o = &target->sceneObject(); o; o = o->parent()) {
            if (o == &owner) {
                path_ = path.empty() ? std::string(".") : path;
                return;
            }
            path = path.empty() ? o->name() : o->name() + "/" + path;
        }
    }
    // The target, found again when the cached one is gone; null when missing.
    T* get(const engine::SceneObject& owner) const {
        if (T* t = cached_.get()) return t;
        if (path_.empty()) return nullptr;
        const engine::SceneObject* o = path_ == "." ? &owner : owner.findChild(path_);
        T* t = o ? o->getComponent<T>() : nullptr;
        cached_ = t;
        return t;
    }
    bool isSet() const { return !path_.empty() || cached_.get() != nullptr; }

private:
    std::string path_;
    mutable engine::ComponentRef<T> cached_;
};

}  // namespace ui
