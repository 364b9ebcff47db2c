// Reads one part of an interface file (the file itself, a canvas, a widget,
// its rectangle, a component, a graph) for the loader. It is the engine's
// JSON field reader (engine/JsonFieldReader.h): the widgets and the game's
// screen components are registered in an engine::ComponentRegistry and read
// their fields as a scene's components do, by the same rules and with the
// same words for a fault, e.g.
//
//     assets/ui/main.json: /widgets/0/components/1/fontSize: expected a number, found a string
//
// What is the interface's own:
// - References are paths from the widget that holds the component (a bare
//   path starts there, a leading "/" at the file's top-level widgets, ".."
//   is the parent); an empty string for none. They are resolved once the
//   whole file is built, so they may point forwards.
// - A fault of a component refuses that component; the loader goes on with
//   the next one, so a file's faults are reported together. Every field no
//   one asked for is reported as unknown (a typing error in the file).
// - The loader's own parts are read with the plain calls below, which
//   report a fault and carry on with the fallback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JsonFieldReader.h"
#include "engine/SceneObject.h"
#include "ui/Geometry.h"

namespace ui {

class LoadContext;

class WidgetReader final : public engine::JsonFieldReader {
public:
    WidgetReader(LoadContext& context, const nlohmann::json& value, std::string place, engine::SceneObject* owner);

    const std::string& fileName() const;
    engine::SceneObject* owner() const { return holder(); }
    // The object references are resolved from (for this part and the parts read through it).
    void setOwner(engine::SceneObject* owner) { setHolder(owner); }

    // ---- The loader's parts: a fault is reported, the fallback returned ----

    float number(std::string_view field, float fallback);
    int integer(std::string_view field, int fallback);
    bool flag(std::string_view field, bool fallback);
    std::string text(std::string_view field, std::string fallback = {});
    Vec2 vec2(std::string_view field, Vec2 fallback);
    std::vector<std::string> texts(std::string_view field);
    // Exactly `count` numbers; empty (and a fault) otherwise.
    std::vector<float> numbers(std::string_view field, std::size_t count);
    // Required fields: a fault when absent.
    float requireNumber(std::string_view field);
    std::string requireText(std::string_view field);
    Vec2 requireVec2(std::string_view field);
    // A part of this one ({...}), read by its own reader; false when absent.
    bool child(std::string_view field, const std::function<void(WidgetReader&)>& read);
    // Every element of an array field, each with its own reader.
    void each(std::string_view field, const std::function<void(WidgetReader&)>& read);

    // Reports a fault at this part (or at a field of it).
    void error(std::string_view problem);
    void fieldError(std::string_view field, std::string_view problem);
    void report(const engine::JsonFault& fault);
    // Reports every field not read so far as unknown (the loader calls it),
    // unless the part was refused.
    void finish();
    // The part was refused: its other fields are not reported as unknown.
    void abandon() { abandoned_ = true; }

private:
    // Reads field into value through the engine's reader; a fault is reported and value left as it was.
    template <class T>
    bool readOrReport(std::string_view field, T& value);

    LoadContext& context_;
    bool abandoned_ = false;
};

}  // namespace ui
