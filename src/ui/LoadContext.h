// What the loader keeps while it builds one interface file: where faults go,
// the file's top-level widgets, and the references still to resolve. Only
// the loader and its reader use it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/JsonFieldReader.h"
#include "engine/ReferencePath.h"

namespace ui {

class LoadContext {
public:
    LoadContext(std::string file, const engine::ComponentRegistry& kinds, std::vector<std::string>& errors);
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    // Faults go to the load's list, "file: place: problem" (engine/JsonFault.h).
    void error(const std::string& place, std::string_view problem);
    void error(const engine::JsonFault& fault) { errors_->push_back(fault.what()); }
    // Every reference read, resolved from the widget holding it
    // (engine/ReferencePath.h: a bare path starts there, a leading "/" at
    // the file's top-level widgets); one that leads nowhere, or to an object
    // without the component wanted, is a fault.
    void resolveReferences();
    // A component refused while it was read: its references go with it.
    void forget(const engine::Component* component);

    const std::string& file() const { return file_.name; }
    // What the readers of the file share: its name, its rules, where its references go.
    const engine::JsonFieldReader::File& readerFile() const { return file_; }
    void addRoot(engine::SceneObject& widget) { scope_.roots.emplace_back(widget.name(), &widget); }

private:
    engine::JsonFieldReader::File file_;
    const engine::ComponentRegistry& kinds_;
    engine::ReferenceScope scope_;
    std::vector<engine::JsonFieldReader::Reference> references_;
    std::vector<std::string>* errors_;
};

}  // namespace ui
