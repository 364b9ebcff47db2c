// The interface files on any text: the loader builds all or nothing, never
// fails otherwise, and what it refuses leaves nothing on screen.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/UiLoader.h"
#include "ui/UserInterface.h"
#include "ui/WidgetComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    engine::Engine engine(settings);
    engine::ComponentRegistry kinds;
    ui::registerWidgetComponents(kinds);
    ui::UiLoader loader(kinds);
    const ui::UiLoadResult result =
        loader.load({{"fuzz.json", std::string(reinterpret_cast<const char*>(data), size)}});
    auto& ui = ui::UserInterface::get();
    if (!result.ok() && (result.canvases != 0 || result.graphs != 0)) std::abort();
    // Whatever was built is laid out, drawn and pressed like any screen.
    engine.frame(0.02f);
    ui.layout();
    ui::DrawList list;
    ui.collect(list);
    ui.pointerDown(-1, {360.0f, 640.0f});
    ui.pointerUp(-1, {360.0f, 640.0f});
    engine.frame(0.02f);
    if (!result.ok() && !ui.canvases().empty()) std::abort();
    return 0;
}
