/*
 * Reads the fields of JSON objects for the interface loader and binds references between widgets.
 * There are two ways to read: calls such as number() and text() report a bad value and return the
 * fallback, while the engine::FieldReader calls report it and throw Refused, which gives up the
 * reading under way. Both go through find() or has(), which note the name asked for, so that
 * finish() can report keys nobody asked about and must therefore come last. References are queued
 * in the shared LoadContext as paths and bound by resolveReferences(), which has to wait until the
 * objects exist.
 */
#include "ui/WidgetReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Transform.h"
#include "ui/LoadContext.h"

namespace ui {

using json = nlohmann::json;

namespace {
// The reader keeps its node as an untyped pointer. The cast holds only for a pointer taken from a
// json value, and the document must outlive the readers, since they do not own it.
const json& asJson(const void* p) { return *static_cast<const json*>(p); }

// Words for error messages, phrased to follow "found". The library's integer, unsigned and float
// types share the default case.
const char* typeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// One value of a component's field; false when it is not of the kind wanted,
// with what was wanted in `problem`.
bool convert(const json& v, float& out, std::string& problem) {
    if (!v.is_number()) {
        problem = std::string("expected a number, found ") + typeName(v);
        return false;
    }
    // Compared as a double before narrowing, because a float cannot hold the value being tested:
    // 1e39 is refused here, 1e38 goes through.
    if (std::abs(v.get<double>()) > std::numeric_limits<float>::max()) {
        problem = "the number is out of range";
        return false;
    }
    out = v.get<float>();
    return true;
}
bool convert(const json& v, int& out, std::string& problem) {
    // The library stores 2.0 as a float, so it is refused although it is whole, and 3000000000 is
    // refused because it exceeds an int. The type test must stay first, as the range tests read
    // the value as an integer.
    if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        v.get<std::int64_t>() > std::numeric_limits<int>::max()) {
        problem = std::string("expected a whole number, found ") + typeName(v);
        return false;
    }
    out = v.get<int>();
    return true;
}
// Only the JSON words count; 0 and 1 are numbers and are refused.
bool convert(const json& v, bool& out, std::string& problem) {
    if (!v.is_boolean()) {
        problem = std::string("expected true or false, found ") + typeName(v);
        return false;
    }
    out = v.get<bool>();
    return true;
}
bool convert(const json& v, std::string& out, std::string& problem) {
    if (!v.is_string()) {
        problem = std::string("expected a text, found ") + typeName(v);
        return false;
    }
    out = v.get<std::string>();
    return true;
}
// Writes N floats in a row starting at `out`, so callers pass the first member of a glm vector.
// The whole list is checked before anything is written, which leaves `out` unchanged on failure. N
// also picks the wording from kShapes, where the first two entries are fillers, so it has to be 2,
// 3 or 4.
template <int N>
bool numbers(const json& v, float* out, std::string& problem) {
    static constexpr const char* kShapes[] = {"", "", "two numbers [x, y]", "three numbers [x, y, z]",
                                              "four numbers [x, y, z, w]"};
    const bool ok =
        v.is_array() && v.size() == N && std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
    if (!ok) {
        problem = std::string("expected ") + kShapes[N];
        return false;
    }
    for (int i = 0; i < N; ++i) out[i] = v[static_cast<std::size_t>(i)].get<float>();
    return true;
}
bool convert(const json& v, glm::vec2& out, std::string& problem) { return numbers<2>(v, &out.x, problem); }
bool convert(const json& v, glm::vec3& out, std::string& problem) { return numbers<3>(v, &out.x, problem); }
bool convert(const json& v, glm::vec4& out, std::string& problem) { return numbers<4>(v, &out.x, problem); }
bool convert(const json& v, glm::quat& out, std::string& problem) {
    // The length of the list tells the two notations apart: three numbers are Euler angles, and
    // anything else has to be a quaternion of four.
    if (v.is_array() && v.size() == 3) {
        glm::vec3 euler;
        if (!numbers<3>(v, &euler.x, problem)) return false;
        out = engine::rotationFromEuler(euler);
        return true;
    }
    glm::vec4 q;
    // A quaternion of nearly no length has no direction to normalise to. Writing the test as "not
    // greater" also refuses a length that is not a number.
    if (!numbers<4>(v, &q.x, problem) || !(glm::length(q) > 1e-6f)) {
        problem = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        return false;
    }
    // Scales to unit length, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    q /= glm::length(q);
    // The file puts w last, but glm's constructor takes it first.
    out = glm::quat(q.w, q.x, q.y, q.z);
    return true;
}

}  // namespace

// ---- LoadContext ----

engine::SceneObject* LoadContext::resolve(engine::SceneObject* owner, std::string_view path) const {
    // A relative path starts at the owner, and an empty one leads to the owner itself. A path
    // starting with "/" picks a root by name first: "/Hud/Panel/Title" finds the root "Hud" and
    // walks on with "Panel/Title".
    engine::SceneObject* at = owner;
    if (path.starts_with('/')) {
        path.remove_prefix(1);
        const auto cut = path.find('/');
        const std::string_view first = path.substr(0, cut);
        at = nullptr;
        // The loop does not stop at a match, so of several roots with the same name the last one
        // is taken.
        for (auto* r : roots)
            if (r->name() == first) at = r;
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    // The walk ends as soon as a step finds nothing, and null is the answer for the whole path.
    while (at && !path.empty()) {
        const auto cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        // Empty parts and "." stay where they are, so "a//b" and "./a/b" lead to the same place as
        // "a/b".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent();
            continue;
        }
        at = at->findChild(part);
    }
    return at;
}

// Call this once the objects of the file are built, since a path may lead to a widget that comes
// later than its user. A broken reference is reported and skipped, so the rest are still bound.
void LoadContext::resolveReferences() {
    for (auto& r : references) {
        engine::SceneObject* target = resolve(r.owner, r.path);
        if (!target) {
            error(r.at, "broken reference: \"" + r.path + "\" leads to no object");
            continue;
        }
        // The target exists here, so a false result means it lacks the wanted component.
        if (!r.bind(*target)) error(r.at, "broken reference: \"" + r.path + "\" has no component of the kind wanted");
    }
    // Emptied so that a second call does not bind or report the same references again.
    references.clear();
}

// ---- WidgetReader ----

WidgetReader::WidgetReader(LoadContext& context, const void* j, std::string path, engine::SceneObject* owner)
    : json_(j), context_(context), path_(std::move(path)), owner_(owner) {
    // A node that is not an object is reported but still gives a usable reader: lookups find no
    // fields in it and finish() has nothing to check.
    if (!asJson(json_).is_object()) error(std::string("expected an object, found ") + typeName(asJson(json_)));
}

const std::string& WidgetReader::fileName() const { return context_.file; }

// Builds the place shown in messages: path "a/0" with field "color" gives "a/0/color", and an
// empty field means the object itself.
std::string WidgetReader::at(std::string_view field) const {
    return field.empty() ? path_ : path_ + "/" + std::string(field);
}

void WidgetReader::error(std::string_view message) { context_.error(path_, message); }

void WidgetReader::fieldError(std::string_view field, std::string_view message) { context_.error(at(field), message); }

// Does not return. Code after a call relies on that, for instance when it goes on to use a value
// that has just been refused.
void WidgetReader::fail(std::string_view field, std::string_view problem) const {
    context_.error(at(field), problem);
    throw Refused{};
}

void WidgetReader::mark(std::string_view field) {
    if (std::find(read_.begin(), read_.end(), field) == read_.end()) read_.emplace_back(field);
}

// Asking is enough to mark the field as known, so finish() will not report it even if its value is
// never read.
bool WidgetReader::has(std::string_view field) {
    mark(field);
    const json& j = asJson(json_);
    return j.is_object() && j.contains(field);
}

// Readers may be made without an owner; asking such a one for its object refuses the component
// instead of giving a null reference.
engine::SceneObject& WidgetReader::object() const {
    if (!owner_) fail("", "only a widget's components have an object");
    return *owner_;
}

// Null means the field is absent. A field written as null is found, and its conversion then fails,
// so the two cases differ. The pointer leads into the document and is not a copy.
const void* WidgetReader::find(std::string_view field) {
    mark(field);
    const json& j = asJson(json_);
    if (!j.is_object()) return nullptr;
    auto it = j.find(field);
    return it == j.end() ? nullptr : &*it;
}

// ---- the loader's parts ----

float WidgetReader::number(std::string_view field, float fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    float v = fallback;
    std::string problem;
    // convert() writes only on success, so after an error v still holds the fallback and is what
    // the caller gets.
    if (!convert(asJson(p), v, problem)) fieldError(field, problem);
    return v;
}

int WidgetReader::integer(std::string_view field, int fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    int v = fallback;
    std::string problem;
    if (!convert(asJson(p), v, problem)) fieldError(field, problem);
    return v;
}

bool WidgetReader::flag(std::string_view field, bool fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    bool v = fallback;
    std::string problem;
    if (!convert(asJson(p), v, problem)) fieldError(field, problem);
    return v;
}

// A wrong type is reported and the fallback returned, so a caller cannot tell it from an absent
// field by the result.
std::string WidgetReader::text(std::string_view field, std::string fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    std::string v;
    std::string problem;
    if (!convert(asJson(p), v, problem)) {
        fieldError(field, problem);
        return fallback;
    }
    return v;
}

Vec2 WidgetReader::vec2(std::string_view field, Vec2 fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    Vec2 v = fallback;
    std::string problem;
    if (!convert(asJson(p), v, problem)) {
        fieldError(field, problem);
        return fallback;
    }
    return v;
}

std::vector<std::string> WidgetReader::texts(std::string_view field) {
    std::vector<std::string> out;
    const void* p = find(field);
    if (!p) return out;
    const json& v = asJson(p);
    // The list is taken whole or not at all: one entry that is not a text gives an error and an
    // empty result.
    if (!v.is_array() || !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); })) {
        fieldError(field, "expected a list of texts");
        return out;
    }
    for (const auto& e : v) out.push_back(e.get<std::string>());
    return out;
}

// The result has either exactly `count` entries or none, so check for empty before indexing. An
// absent field is empty without an error, a list of the wrong length is empty with one.
std::vector<float> WidgetReader::numbers(std::string_view field, std::size_t count) {
    std::vector<float> out;
    const void* p = find(field);
    if (!p) return out;
    const json& v = asJson(p);
    const bool ok = v.is_array() && v.size() == count &&
                    std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
    if (!ok) {
        fieldError(field, "expected " + std::to_string(count) + " numbers");
        return out;
    }
    for (const auto& e : v) out.push_back(e.get<float>());
    return out;
}

// A missing field is reported and read as 0, so the caller can go on and further problems in the
// same object come to light.
float WidgetReader::requireNumber(std::string_view field) {
    if (!has(field)) fieldError(field, "missing");
    return number(field, 0.0f);
}

std::string WidgetReader::requireText(std::string_view field) {
    if (!has(field)) fieldError(field, "missing");
    return text(field);
}

Vec2 WidgetReader::requireVec2(std::string_view field) {
    if (!has(field)) fieldError(field, "missing");
    return vec2(field, Vec2{0.0f});
}

bool WidgetReader::child(std::string_view field, const std::function<void(WidgetReader&)>& read) {
    const void* p = find(field);
    if (!p) return false;
    // The nested object gets its own reader and so its own list of names read; its fields are
    // checked by its finish(), not by the outer one. The owner is passed on.
    WidgetReader r(context_, p, at(field), owner_);
    read(r);
    r.finish();
    return true;
}

void WidgetReader::each(std::string_view field, const std::function<void(WidgetReader&)>& read) {
    const void* p = find(field);
    if (!p) return;
    const json& v = asJson(p);
    if (!v.is_array()) {
        fieldError(field, std::string("expected a list, found ") + typeName(v));
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index becomes part of the path, so a problem in the first entry of "onClick" is
        // reported under "onClick/0".
        WidgetReader r(context_, &v[i], at(field) + "/" + std::to_string(i), owner_);
        read(r);
        r.finish();
    }
}

// Call after the last read, because a field not yet asked for counts as unknown. This is what
// catches misspellings: with "colour" in the file and only "color" read, the error names "colour".
void WidgetReader::finish() {
    const json& j = asJson(json_);
    if (abandoned_ || !j.is_object()) return;
    for (const auto& [key, value] : j.items())
        if (std::find(read_.begin(), read_.end(), key) == read_.end()) fieldError(key, "unknown field");
}

// ---- engine::FieldReader ----

template <class T>
bool WidgetReader::scalar(std::string_view field, T& value) {
    const void* p = find(field);
    if (!p) return false;
    // Converted into a local first, so the caller's variable keeps its default both when the field
    // is absent and when the value is refused.
    T v{};
    std::string problem;
    if (!convert(asJson(p), v, problem)) fail(field, problem);
    value = std::move(v);
    return true;
}

template <class T>
bool WidgetReader::list(std::string_view field, std::vector<T>& values) {
    const void* p = find(field);
    if (!p) return false;
    const json& v = asJson(p);
    if (!v.is_array()) fail(field, std::string("expected a list, found ") + typeName(v));
    // The list is built aside and moved into place at the end, so a bad entry leaves the caller's
    // list as it was. The error names the entry, as in "points/2" for the third one.
    std::vector<T> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        T element{};
        std::string problem;
        if (!convert(v[i], element, problem)) fail(std::string(field) + "/" + std::to_string(i), problem);
        out[i] = std::move(element);
    }
    values = std::move(out);
    return true;
}

// The type of the variable selects the convert() overload and with it the accepted JSON form.
bool WidgetReader::read(std::string_view field, float& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, int& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, bool& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, std::string& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, glm::vec2& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, glm::vec3& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, glm::vec4& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, glm::quat& value) { return scalar(field, value); }
bool WidgetReader::read(std::string_view field, std::vector<float>& values) { return list(field, values); }
bool WidgetReader::read(std::string_view field, std::vector<int>& values) { return list(field, values); }
bool WidgetReader::read(std::string_view field, std::vector<std::string>& values) { return list(field, values); }
bool WidgetReader::read(std::string_view field, std::vector<glm::vec3>& values) { return list(field, values); }
bool WidgetReader::read(std::string_view field, std::vector<glm::quat>& values) { return list(field, values); }
bool WidgetReader::read(std::string_view field, std::vector<bool>& values) {
    const void* p = find(field);
    if (!p) return false;
    const json& v = asJson(p);
    if (!v.is_array()) fail(field, std::string("expected a list, found ") + typeName(v));
    // Elements of a vector<bool> are proxies that cannot bind to a bool&, so each value is
    // converted in a plain bool and then appended.
    std::vector<bool> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        bool element = false;
        std::string problem;
        if (!convert(v[i], element, problem)) fail(std::string(field) + "/" + std::to_string(i), problem);
        out.push_back(element);
    }
    values = std::move(out);
    return true;
}

// Only checks that the value is a text; matching it to an enumerator is left to the caller.
bool WidgetReader::readEnumName(std::string_view field, std::string& name) { return scalar(field, name); }

bool WidgetReader::readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                               const std::function<void(std::size_t, FieldReader&)>& readOne) {
    const void* p = find(field);
    if (!p) return false;
    const json& v = asJson(p);
    if (!v.is_array()) fail(field, std::string("expected a list, found ") + typeName(v));
    // Has to run before the first readOne(), which gets an index and needs a place to write to.
    resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Tested here because the reader's constructor would only report it and carry on, while
        // this way of reading must refuse.
        if (!v[i].is_object())
            fail(std::string(field) + "/" + std::to_string(i),
                 std::string("expected an object, found ") + typeName(v[i]));
        WidgetReader r(context_, &v[i], at(field) + "/" + std::to_string(i), owner_);
        // Without the component, a reference inside the record would be refused by
        // readReference().
        r.setComponent(component_);
        readOne(i, r);
        r.finish();
    }
    return true;
}

// An absent field returns false without calling readOne(), so the caller's defaults stand. If
// readOne() throws, finish() is skipped and unread fields are not reported on top of the refusal.
bool WidgetReader::readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) {
    const void* p = find(field);
    if (!p) return false;
    const json& v = asJson(p);
    if (!v.is_object()) fail(field, std::string("expected an object, found ") + typeName(v));
    WidgetReader r(context_, p, at(field), owner_);
    r.setComponent(component_);
    readOne(r);
    r.finish();
    return true;
}

// Queues the paths found in the field and binds nothing yet. True means the field was present, not
// that its targets exist; that shows only in resolveReferences().
bool WidgetReader::readReference(std::string_view field, const std::type_info*, bool isList, Resize resize, Bind bind) {
    const void* p = find(field);
    if (!p) return false;
    if (!component_ || !owner_) fail(field, "only a widget's component refers to other widgets");
    const json& v = asJson(p);
    // Shared because the entries of a list use the same function, and because it must live on in
    // the queue after this call returns.
    const auto shared = std::make_shared<const Bind>(std::move(bind));
    // The queue keeps this pointer, so the component must stay alive at its address until the
    // references are resolved.
    engine::Component* self = component_;
    const auto refer = [&](const std::string& where, const json& text, std::size_t index) {
        // Null means no target: nothing is queued and the slot is left alone.
        if (text.is_null()) return;
        if (!text.is_string()) {
            // `where` is already a full path, so fail() would put the reader's path in front a
            // second time.
            context_.error(where, std::string("expected a path to a widget, found ") + typeName(text));
            throw Refused{};
        }
        const std::string path = text.get<std::string>();
        if (path.empty()) return;  // none
        context_.references.push_back({where, path, owner_, self, [shared, self, index](engine::SceneObject& o) {
                                           return (*shared)(*self, index, &o);
                                       }});
    };
    if (!isList) {
        refer(at(field), v, 0);
        return true;
    }
    if (!v.is_array()) fail(field, std::string("expected a list of paths to widgets, found ") + typeName(v));
    // The slots are made before any entry is queued, so an index keeps its meaning when entries
    // are skipped: ["A", null, "B"] makes three slots and queues indexes 0 and 2.
    if (resize) resize(*self, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) refer(at(field) + "/" + std::to_string(i), v[i], i);
    return true;
}

}  // namespace ui
