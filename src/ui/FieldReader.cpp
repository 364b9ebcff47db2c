/*
 * Reads typed fields out of a JSON object and reports mistakes with the path where they occur,
 * carrying on with fallbacks so that one load can list many errors. Each lookup goes through
 * find(), which marks the field as known; finish() then reports the keys nobody asked for, so it
 * must come after the reads. References to other objects are queued in the LoadContext and bound
 * later by resolveReferences(), when the objects they name can exist.
 */
#include "ui/FieldReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "ui/LoadContext.h"

namespace ui {

using json = nlohmann::json;

namespace {
// The pointer must be to a json value that outlives its use here; nothing checks the type.
const json& asJson(const void* p) { return *static_cast<const json*>(p); }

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
}  // namespace

// ---- LoadContext ----

engine::SceneObject* LoadContext::resolve(engine::SceneObject* owner, std::string_view path) const {
    // A path is walked from the owner, or from a root when it starts with a slash:
    // "/Menu/Top/../Title" goes to the root Menu, down to Top, back up and down to Title. An empty
    // path gives the owner itself.
    engine::SceneObject* at = owner;
    if (path.starts_with('/')) {
        path.remove_prefix(1);
        const auto cut = path.find('/');
        const std::string_view first = path.substr(0, cut);
        at = nullptr;
        // The loop runs on after a match, so among roots of the same name the last one wins.
        for (auto* r : roots)
            if (r->name() == first) at = r;
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    // Stops with null as soon as a step fails, which includes ".." above a root.
    while (at && !path.empty()) {
        const auto cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        // Empty parts are skipped, so "A//B" reads like "A/B".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            at = at->parent();
            continue;
        }
        at = at->findChild(part);
    }
    return at;
}

// Call it once the objects are loaded, since a path may lead to one created after its owner. A
// broken entry is reported and the rest are still bound.
void LoadContext::resolveReferences() {
    for (auto& r : references) {
        engine::SceneObject* target = resolve(r.owner, r.path);
        if (!target) {
            error(r.at, "broken reference: \"" + r.path + "\" leads to no object");
            continue;
        }
        if (!r.bind(*target)) error(r.at, "broken reference: \"" + r.path + "\" has no component of the kind wanted");
    }
    // Bound entries are dropped, so a second call does not bind them again.
    references.clear();
}

// ---- FieldReader ----

FieldReader::FieldReader(LoadContext& context, const void* j, std::string path, engine::SceneObject* owner)
    : json_(j), context_(context), path_(std::move(path)), owner_(owner) {
    // Reported once, here. After that has() and find() treat each field as absent and finish()
    // stays silent, so no further errors follow from it.
    if (!asJson(json_).is_object()) error(std::string("expected an object, found ") + typeName(asJson(json_)));
}

const std::string& FieldReader::fileName() const { return context_.file; }

void FieldReader::error(std::string_view message) { context_.error(path_, message); }

void FieldReader::fieldError(std::string_view field, std::string_view message) {
    context_.error(path_ + "/" + std::string(field), message);
}

void FieldReader::mark(std::string_view field) {
    if (std::find(read_.begin(), read_.end(), field) == read_.end()) read_.emplace_back(field);
}

bool FieldReader::has(std::string_view field) const {
    const json& j = asJson(json_);
    return j.is_object() && j.contains(field);
}

const void* FieldReader::find(std::string_view field) {
    // Marked before the lookup, so a field of the wrong type is not reported as unknown as well.
    mark(field);
    const json& j = asJson(json_);
    if (!j.is_object()) return nullptr;
    auto it = j.find(field);
    return it == j.end() ? nullptr : &*it;
}

float FieldReader::number(std::string_view field, float fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    if (!v.is_number()) {
        fieldError(field, std::string("expected a number, found ") + typeName(v));
        return fallback;
    }
    return v.get<float>();
}

int FieldReader::integer(std::string_view field, int fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    // Stricter than number(): 3 passes but 3.0 is refused, because the parser stores it as a
    // floating-point value.
    if (!v.is_number_integer()) {
        fieldError(field, std::string("expected a whole number, found ") + typeName(v));
        return fallback;
    }
    return v.get<int>();
}

bool FieldReader::flag(std::string_view field, bool fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    if (!v.is_boolean()) {
        fieldError(field, std::string("expected true or false, found ") + typeName(v));
        return fallback;
    }
    return v.get<bool>();
}

std::string FieldReader::text(std::string_view field, std::string fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    if (!v.is_string()) {
        fieldError(field, std::string("expected a text, found ") + typeName(v));
        return fallback;
    }
    return v.get<std::string>();
}

Vec2 FieldReader::vec2(std::string_view field, Vec2 fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        fieldError(field, "expected two numbers [x, y]");
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Color FieldReader::color(std::string_view field, Color fallback) {
    const void* p = find(field);
    if (!p) return fallback;
    const json& v = asJson(p);
    if (v.is_string())
        if (auto c = Color::parse(v.get<std::string>())) return *c;
    // Reached both by a value that is not a text and by a text that does not parse.
    fieldError(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return fallback;
}

std::vector<std::string> FieldReader::texts(std::string_view field) {
    std::vector<std::string> out;
    const void* p = find(field);
    if (!p) return out;
    const json& v = asJson(p);
    if (!v.is_array()) {
        fieldError(field, "expected a list of texts");
        return out;
    }
    for (const auto& e : v) {
        if (!e.is_string()) {
            fieldError(field, "expected a list of texts");
            // One bad entry drops the whole list, so callers never get a partial one whose indices
            // have shifted.
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// The result holds either exactly count numbers or none, so callers can test for empty and then
// index freely.
std::vector<float> FieldReader::numbers(std::string_view field, std::size_t count) {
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

float FieldReader::requireNumber(std::string_view field) {
    // Only absence is reported here; a value of the wrong type gets its single error from
    // number(). Either way the caller receives 0.
    if (!has(field)) fieldError(field, "missing");
    return number(field, 0.0f);
}

std::string FieldReader::requireText(std::string_view field) {
    if (!has(field)) fieldError(field, "missing");
    return text(field);
}

Vec2 FieldReader::requireVec2(std::string_view field) {
    if (!has(field)) fieldError(field, "missing");
    return vec2(field, Vec2{0.0f});
}

// True means the field is present, not that it is valid: when it is no object, the nested reader
// reports that and read still runs, on fallbacks.
bool FieldReader::child(std::string_view field, const std::function<void(FieldReader&)>& read) {
    const void* p = find(field);
    if (!p) return false;
    FieldReader r(context_, p, path_ + "/" + std::string(field), owner_);
    read(r);
    r.finish();
    return true;
}

void FieldReader::each(std::string_view field, const std::function<void(FieldReader&)>& read) {
    const void* p = find(field);
    if (!p) return;
    const json& v = asJson(p);
    if (!v.is_array()) {
        fieldError(field, std::string("expected a list, found ") + typeName(v));
        return;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The index becomes part of the path, so an error in the third entry of "items" is
        // reported under "items/2".
        FieldReader r(context_, &v[i], path_ + "/" + std::string(field) + "/" + std::to_string(i), owner_);
        read(r);
        r.finish();
    }
}

void FieldReader::reference(std::string_view field, std::function<bool(engine::SceneObject&)> bind, bool required) {
    if (!has(field)) {
        mark(field);
        if (required) fieldError(field, "missing");
        return;
    }
    const std::string path = text(field);
    // An empty path counts as no reference, even for a required field. It is also what text()
    // returns after reporting a wrong type.
    if (path.empty() || !owner_) return;
    // bind runs later, from resolveReferences(), so whatever it captures must still be alive then.
    context_.references.push_back({path_ + "/" + std::string(field), path, owner_, std::move(bind)});
}

void FieldReader::references(std::string_view field, std::function<bool(std::size_t, engine::SceneObject&)> bind,
                             bool required) {
    if (required && !has(field)) {
        mark(field);
        fieldError(field, "missing");
        return;
    }
    const std::vector<std::string> paths = texts(field);
    if (!owner_) return;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Empty entries are skipped but keep their place: ["A", "", "C"] binds indices 0 and 2.
        if (paths[i].empty()) continue;
        // bind is copied into each entry, not moved, because the following entries need it too.
        context_.references.push_back({path_ + "/" + std::string(field) + "/" + std::to_string(i), paths[i], owner_,
                                       [bind, i](engine::SceneObject& o) { return bind(i, o); }});
    }
}

// Catches misspelt keys. child() and each() call it for the readers they create; whoever creates
// the outermost reader has to call it there.
void FieldReader::finish() {
    const json& j = asJson(json_);
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items())
        if (std::find(read_.begin(), read_.end(), key) == read_.end()) fieldError(key, "unknown field");
}

}  // namespace ui
