// What the loader keeps while it builds one interface file: where errors go,
// the file's top-level objects, and the references still to resolve. Only
// the loader and its reader use it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace ui {

class LoadContext {
public:
    struct Reference {
        std::string at;    // the field's path in the file
        std::string path;  // the object path it names
        engine::SceneObject* owner;
        engine::Component* component;  // the component it goes into
        std::function<bool(engine::SceneObject&)> bind;
    };

    LoadContext(std::string file, std::vector<std::string>& errors) : file(std::move(file)), errors_(&errors) {}

    void error(const std::string& at, std::string_view message) {
        errors_->push_back(file + ": " + at + ": " + std::string(message));
    }
    // The object the path leads to from the owner: names of children, ".."
    // for the parent, "." for the owner itself, or a leading "/" for the
    // file's top-level widgets. Null when it leads nowhere.
    engine::SceneObject* resolve(engine::SceneObject* owner, std::string_view path) const;
    void resolveReferences();
    // A component refused while it was read: its references go with it.
    void forget(const engine::Component* component) {
        std::erase_if(references, [&](const Reference& r) { return r.component == component; });
    }

    std::string file;
    std::vector<engine::SceneObject*> roots;  // the file's top-level widgets
    std::vector<Reference> references;

private:
    std::vector<std::string>* errors_;
};

}  // namespace ui
