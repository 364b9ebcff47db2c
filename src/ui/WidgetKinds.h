// The component kinds an interface file may name ("Image", "Button",
// "View", ...), each with the function that adds the component to its
// object and reads its fields. The interface's own widgets are registered
// from the start; the game adds its screen components (their fields naming
// the widgets they drive) with add().
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace ui {

class FieldReader;

class WidgetKinds {
public:
    using Build = std::function<void(FieldReader&, engine::SceneObject&)>;

    // The interface's widgets only.
    WidgetKinds();

    // Replaces a kind of the same name.
    void add(std::string name, Build build);
    const Build* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    struct Kind {
        std::string name;
        Build build;
    };
    std::vector<Kind> kinds_;
};

}  // namespace ui
