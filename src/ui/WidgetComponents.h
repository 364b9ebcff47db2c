// The interface's own component kinds, as the interface files name them
// ("Image", "Text", "Button", "Toggle", "ToggleGroup", "ProgressIndicator",
// "ScrollArea", "Pager", "LayoutGroup", "View"), registered in an engine
// ComponentRegistry with the readers of their fields (docs/ui.md lists them).
// The game adds its screen components to the same registry.
#pragma once

namespace engine {
class ComponentRegistry;
}

namespace ui {

void registerWidgetComponents(engine::ComponentRegistry& kinds);

}  // namespace ui
