// Builds screens and popups from the interface files (assets/ui/*.json):
// canvases with hierarchies of widgets, the views' exclusive categories and
// the navigation graphs. docs/ui.md describes the format.
//
// All or nothing: every file is read and built (hidden) first; a text that is
// no JSON or nests too deep, an unknown component kind, a missing or unknown
// field, a value of the wrong type, a broken reference or a graph naming a
// view or node that does not exist refuses the whole set with messages
// naming the file and the JSON Pointer (in the words of engine/JsonFault.h), builds
// nothing, and the game does not start half-built. Only when every file is
// sound do the canvases appear and the graphs join the interface.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
}

namespace ui {

struct UiLoadResult {
    std::vector<std::string> errors;  // each "file: /json/pointer: what is wrong"
    int canvases = 0;
    int widgets = 0;
    int graphs = 0;
    bool ok() const { return errors.empty(); }
};

class UiLoader {
public:
    // The component kinds the files may name: the interface's own
    // (registerWidgetComponents) and whatever the game adds.
    explicit UiLoader(const engine::ComponentRegistry& kinds) : kinds_(kinds) {}

    // Every *.json file of the folder, in name order. A missing folder is an error.
    UiLoadResult loadDirectory(const std::filesystem::path& folder);
    // Files given as (name for messages, text).
    struct Source {
        std::string name;
        std::string text;
    };
    UiLoadResult load(const std::vector<Source>& sources);

private:
    const engine::ComponentRegistry& kinds_;
};

}  // namespace ui
