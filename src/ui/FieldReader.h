// Reads one part of an interface file (a widget's rectangle, a component's
// fields) for the loader and for the component kinds that build from it.
//
// Every read names its field; a required field that is missing, a field of
// the wrong type, and a field nobody read (a typing error in the file) are
// refused with a message naming the file and the path inside it, e.g.
//   assets/ui/main.json: /widgets/0/components/1/fontSize: expected a number
// References to other objects of the file ("Label", "Fill/Bar", "..",
// "/Tabs") are resolved once the whole file is built, so they may point
// forwards; a path that leads nowhere, or to an object without the component
// wanted, is a broken reference.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "ui/Geometry.h"

namespace ui {

class LoadContext;

class FieldReader {
public:
    FieldReader(LoadContext& context, const void* json, std::string path, engine::SceneObject* owner);

    bool has(std::string_view field) const;
    const std::string& path() const { return path_; }
    engine::SceneObject* owner() const { return owner_; }
    // The object references are resolved from (for this part and the parts read through it).
    void setOwner(engine::SceneObject* owner) { owner_ = owner; }

    // Optional fields: the fallback when absent, an error when of the wrong type.
    float number(std::string_view field, float fallback);
    int integer(std::string_view field, int fallback);
    bool flag(std::string_view field, bool fallback);
    std::string text(std::string_view field, std::string fallback = {});
    Vec2 vec2(std::string_view field, Vec2 fallback);
    Color color(std::string_view field, Color fallback);
    std::vector<std::string> texts(std::string_view field);
    // Exactly `count` numbers; empty (and an error) otherwise.
    std::vector<float> numbers(std::string_view field, std::size_t count);
    // Required fields: an error when absent.
    float requireNumber(std::string_view field);
    std::string requireText(std::string_view field);
    Vec2 requireVec2(std::string_view field);

    // A part of this one ({...} or [...]), read by its own reader; null when absent.
    bool child(std::string_view field, const std::function<void(FieldReader&)>& read);
    // Every element of a list field, each with its own reader.
    void each(std::string_view field, const std::function<void(FieldReader&)>& read);

    // A reference to an object of the file, resolved after the file is built.
    // bind runs with the object found; missing required ones are errors.
    void reference(std::string_view field, std::function<bool(engine::SceneObject&)> bind, bool required = false);
    // The same for a component of type T on the object.
    template <class T>
    void component(std::string_view field, std::function<void(T&)> bind, bool required = false) {
        reference(
            field,
            [bind = std::move(bind)](engine::SceneObject& o) {
                T* t = o.getComponent<T>();
                if (t) bind(*t);
                return t != nullptr;
            },
            required);
    }

    // A list of references (paths), each resolved as reference() does; bind gets the index too.
    void references(std::string_view field, std::function<bool(std::size_t, engine::SceneObject&)> bind,
                    bool required = false);
    template <class T>
    void components(std::string_view field, std::function<void(std::size_t, T&)> bind, bool required = false) {
        references(
            field,
            [bind = std::move(bind)](std::size_t i, engine::SceneObject& o) {
                T* t = o.getComponent<T>();
                if (t) bind(i, *t);
                return t != nullptr;
            },
            required);
    }

    // Refuses the file with this message at this path (or at a field of it).
    void error(std::string_view message);
    void fieldError(std::string_view field, std::string_view message);
    // Marks every field not read so far as unknown (the loader calls it).
    void finish();

    const std::string& fileName() const;

private:
    const void* json_;  // the nlohmann value, kept out of this header
    LoadContext& context_;
    std::string path_;
    engine::SceneObject* owner_;
    std::vector<std::string> read_;
    void mark(std::string_view field);
    const void* find(std::string_view field);
};

}  // namespace ui
