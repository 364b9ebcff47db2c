/*
 * Reads the parts of an interface file and gathers their faults in one list instead of stopping at
 * the first. A LoadContext holds what the readers of a file share: the file's name and rules, the
 * error list and the queue of references. Each WidgetReader covers one JSON value, opens nested
 * readers on the same context through child and each, and reports leftover keys in finish.
 * References wait in the queue until resolveReferences binds them, which has to come after the
 * objects they name are built.
 */
#include "ui/WidgetReader.h"

#include <algorithm>

#include "engine/JsonFault.h"
#include "ui/LoadContext.h"

namespace ui {

using nlohmann::json;
namespace jsonwords = engine::jsonwords;

namespace {
// Interface files are read strictly: every key is a field someone reads.
constexpr engine::JsonFieldReader::Rules kInterfaceRules{};
}  // namespace

// ---- LoadContext ----

LoadContext::LoadContext(std::string file, const engine::ComponentRegistry& kinds, std::vector<std::string>& errors)
    : kinds_(kinds), errors_(&errors) {
    file_.name = std::move(file);
    file_.rules = kInterfaceRules;
    // The callback captures this, so the context must stay at the same address for as long as
    // readers use its file_.
    file_.references = [this](engine::JsonFieldReader::Reference r) {
        if (r.text.empty()) return;  // none
        references_.push_back(std::move(r));
    };
    scope_.barePathsFromRoots = false;
}

void LoadContext::error(const std::string& place, std::string_view problem) {
    errors_->push_back(engine::JsonFault::describe(file_.name, place, problem));
}

// Queued references hold a raw pointer to their component. One that is destroyed before
// resolveReferences runs must be forgotten first, or the binding there would go through a dangling
// pointer.
void LoadContext::forget(const engine::Component* component) {
    std::erase_if(references_, [&](const engine::JsonFieldReader::Reference& r) { return r.component == component; });
}

void LoadContext::resolveReferences() {
    for (const auto& r : references_) {
        std::string problem;
        engine::SceneObject* target = engine::resolveReference(scope_, r.holder, r.text, problem);
        if (!target) {
            error(r.place, problem);
            continue;
        }
        // The path led to an object, but bind returns false when that object lacks the wanted
        // component.
        if (!(*r.bind)(*r.component, r.index, target))
            error(r.place, "\"" + r.text + "\" has no " + kinds_.nameOf(*r.wanted));
    }
    // Emptied so that a second call neither binds nor reports the same references again.
    references_.clear();
}

// ---- WidgetReader ----

WidgetReader::WidgetReader(LoadContext& context, const json& value, std::string place, engine::SceneObject* owner)
    : JsonFieldReader(context.readerFile(), value, std::move(place), owner), context_(context) {
    // The fault is reported here once; marking the part abandoned keeps finish from adding to it.
    if (!value.is_object()) {
        error(jsonwords::expected("an object", value));
        abandoned_ = true;
    }
}

const std::string& WidgetReader::fileName() const { return context_.file(); }

void WidgetReader::error(std::string_view problem) { context_.error(place(), problem); }

void WidgetReader::fieldError(std::string_view field, std::string_view problem) {
    context_.error(placeOf(field), problem);
}

void WidgetReader::report(const engine::JsonFault& fault) { context_.error(fault); }

template <class T>
bool WidgetReader::readOrReport(std::string_view field, T& value) {
    try {
        // Reads into a copy, so a fault thrown midway cannot leave value half changed. False means
        // absent or faulty alike; only the fault is reported.
        T got = value;
        if (!read(field, got)) return false;
        value = std::move(got);
        return true;
    } catch (const engine::JsonFault& fault) {
        report(fault);
        return false;
    }
}

// The by-value fallback doubles as the result: with a fallback of 24, a field holding a string is
// reported and 24 comes back.
float WidgetReader::number(std::string_view field, float fallback) {
    readOrReport(field, fallback);
    return fallback;
}

int WidgetReader::integer(std::string_view field, int fallback) {
    readOrReport(field, fallback);
    return fallback;
}

bool WidgetReader::flag(std::string_view field, bool fallback) {
    readOrReport(field, fallback);
    return fallback;
}

std::string WidgetReader::text(std::string_view field, std::string fallback) {
    readOrReport(field, fallback);
    return fallback;
}

Vec2 WidgetReader::vec2(std::string_view field, Vec2 fallback) {
    readOrReport(field, fallback);
    return fallback;
}

std::vector<std::string> WidgetReader::texts(std::string_view field) {
    std::vector<std::string> out;
    readOrReport(field, out);
    return out;
}

std::vector<float> WidgetReader::numbers(std::string_view field, std::size_t count) {
    std::vector<float> out;
    if (!readOrReport(field, out)) return {};
    // With count 4, [1, 2, 3] is reported and gives an empty result; an absent field gives the
    // same without a report.
    if (out.size() != count) {
        fieldError(field, "expected an array of " + std::to_string(count) + " numbers, found an array of " +
                              std::to_string(out.size()));
        return {};
    }
    return out;
}

float WidgetReader::requireNumber(std::string_view field) {
    // After this report, number finds no field and quietly returns 0, so an absent field yields
    // one fault, not two.
    if (!has(field)) fieldError(field, jsonwords::kMissing);
    return number(field, 0.0f);
}

std::string WidgetReader::requireText(std::string_view field) {
    if (!has(field)) fieldError(field, jsonwords::kMissing);
    return text(field);
}

Vec2 WidgetReader::requireVec2(std::string_view field) {
    if (!has(field)) fieldError(field, jsonwords::kMissing);
    return vec2(field, Vec2{0.0f});
}

bool WidgetReader::child(std::string_view field, const std::function<void(WidgetReader&)>& read) {
    const json* v = find(field);
    if (!v) return false;
    WidgetReader r(context_, *v, placeOf(field), owner());
    // A value that is not an object was already reported by the constructor, so the callback is
    // skipped; child still returns true because the field is present.
    if (v->is_object()) read(r);
    r.finish();
    return true;
}

void WidgetReader::each(std::string_view field, const std::function<void(WidgetReader&)>& read) {
    const json* v = find(field);
    if (!v) return;
    if (!v->is_array()) {
        fieldError(field, jsonwords::expected("an array", *v));
        return;
    }
    for (std::size_t i = 0; i < v->size(); ++i) {
        // A faulty element is reported under its own index, and the loop goes on to the next.
        WidgetReader r(context_, (*v)[i], jsonwords::element(placeOf(field), i), owner());
        if ((*v)[i].is_object()) read(r);
        r.finish();
    }
}

// Must come after the last read of this part, since a key not yet asked for counts as unknown.
void WidgetReader::finish() {
    if (abandoned_) return;
    for (const std::string& key : unreadFields())
        context_.error(jsonwords::member(place(), key), jsonwords::kUnknownField);
}

}  // namespace ui
