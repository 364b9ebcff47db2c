// Reads one part of an interface file (the file itself, a canvas, a widget,
// its rectangle, a component, a graph) for the loader. To the component
// kinds it is the engine's FieldReader (engine/FieldReader.h): the widgets
// and the game's screen components are registered in an
// engine::ComponentRegistry and read their fields as a scene's components do.
//
// What differs from a scene file is said in the interface's own terms:
// - Places are paths of the file's JSON, and a message names the file and
//   the place, e.g.
//     assets/ui/main.json: /widgets/0/components/1/fontSize: expected a number, found a text
// - References are paths from the widget that holds the component: child
//   names separated by "/", ".." for the parent, a leading "/" for the file's
//   top-level widgets; an empty text for none. They are resolved once the
//   whole file is built, so they may point forwards; one that leads nowhere,
//   or to an object without the component wanted, is a broken reference.
// - fail() refuses the component being read (the loader goes on with the
//   next one, so a file's faults are reported together); a field nobody
//   asked for is an unknown field (a typing error in the file).
//
// The loader's own parts are read with the plain calls below, which report a
// fault and carry on with the fallback.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldReader.h"
#include "engine/SceneObject.h"
#include "ui/Geometry.h"

namespace ui {

class LoadContext;

class WidgetReader final : public engine::FieldReader {
public:
    // What fail() throws once the fault is reported: the part is refused.
    struct Refused {};

    WidgetReader(LoadContext& context, const void* json, std::string path, engine::SceneObject* owner);

    const std::string& path() const { return path_; }
    const std::string& fileName() const;
    engine::SceneObject* owner() const { return owner_; }
    // The object references are resolved from (for this part and the parts read through it).
    void setOwner(engine::SceneObject* owner) { owner_ = owner; }
    // The component being read, which references bind into.
    void setComponent(engine::Component* component) { component_ = component; }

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
    // Every element of a list field, each with its own reader.
    void each(std::string_view field, const std::function<void(WidgetReader&)>& read);

    // Reports a fault at this part (or at a field of it).
    void error(std::string_view message);
    void fieldError(std::string_view field, std::string_view message);
    // Reports every field not read so far as unknown (the loader calls it),
    // unless the part was refused.
    void finish();
    // The part was refused: its other fields are not reported as unknown.
    void abandon() { abandoned_ = true; }

    // ---- engine::FieldReader: the component kinds' reading ----

    bool read(std::string_view field, float& value) override;
    bool read(std::string_view field, int& value) override;
    bool read(std::string_view field, bool& value) override;
    bool read(std::string_view field, std::string& value) override;
    bool read(std::string_view field, glm::vec2& value) override;
    bool read(std::string_view field, glm::vec3& value) override;
    bool read(std::string_view field, glm::vec4& value) override;
    bool read(std::string_view field, glm::quat& value) override;
    bool read(std::string_view field, std::vector<float>& values) override;
    bool read(std::string_view field, std::vector<int>& values) override;
    bool read(std::string_view field, std::vector<bool>& values) override;
    bool read(std::string_view field, std::vector<std::string>& values) override;
    bool read(std::string_view field, std::vector<glm::vec3>& values) override;
    bool read(std::string_view field, std::vector<glm::quat>& values) override;
    bool has(std::string_view field) override;
    engine::SceneObject& object() const override;
    // An empty field names the part itself.
    [[noreturn]] void fail(std::string_view field, std::string_view problem) const override;

protected:
    bool readEnumName(std::string_view field, std::string& name) override;
    bool readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                     const std::function<void(std::size_t, FieldReader&)>& readOne) override;
    bool readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) override;
    bool readReference(std::string_view field, const std::type_info* wanted, bool list, Resize resize,
                       Bind bind) override;

private:
    const void* json_;  // the nlohmann value, kept out of this header
    LoadContext& context_;
    std::string path_;
    engine::SceneObject* owner_;
    engine::Component* component_ = nullptr;
    std::vector<std::string> read_;
    bool abandoned_ = false;

    void mark(std::string_view field);
    const void* find(std::string_view field);
    std::string at(std::string_view field) const;
    // The field's value when given and of the right kind; a thrown refusal otherwise.
    template <class T>
    bool scalar(std::string_view field, T& value);
    template <class T>
    bool list(std::string_view field, std::vector<T>& values);
};

}  // namespace ui
