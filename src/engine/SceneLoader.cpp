// Sections: the build of one load (files, ids, paths); values from JSON; the
// field reader; objects and components; references; loading, rolling back and
// prefabs.
//
// A load runs in three passes so that nothing half-built is ever seen: every
// object is created (under an inactive holder) and every component made and
// read while still detached; then every reference is resolved; then the
// components are attached (onCreate) and the roots moved to their parent
// (onEnable). A SceneError in the first two passes destroys the holder and
// everything under it.
#include "engine/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/ComponentStaging.h"
#include "engine/Engine.h"
#include "engine/FieldReader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// These folders go in front of a name twice: without an extension for Resources::loadText, and
// with ".json" added for the file name shown in errors.
constexpr std::string_view kScenesFolder = "scenes/";
constexpr std::string_view kPrefabsFolder = "scenes/prefabs/";
constexpr std::string_view kPrefabHolderName = "[prefabs]";

// Keys of an object entry, and of the file. "comment" is allowed everywhere and ignored.
constexpr std::string_view kObjectKeys[] = {"name",  "id",         "tag",      "active", "position", "rotation",
                                            "scale", "components", "children", "prefab", "comment"};
constexpr std::string_view kComment = "comment";

// The integer test comes before the general number test because is_number() is true for integers
// too; 3 gives "a whole number" and 3.5 gives "a number".
std::string jsonType(const Json& v) {
    if (v.is_number_integer()) return "a whole number";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_boolean()) return "true or false";
    if (v.is_array()) return "an array";
    if (v.is_object()) return "an object";
    return "null";
}

// Gives the name that errors carry; "level1" becomes "scenes/level1.json". The text itself is
// loaded by the path without the extension.
std::string fileOfScene(std::string_view name) { return std::string(kScenesFolder) + std::string(name) + ".json"; }
std::string fileOfPrefab(std::string_view name) { return std::string(kPrefabsFolder) + std::string(name) + ".json"; }

// Turns a parse error into a SceneError with empty object path and field, since no object exists
// yet to blame.
Json parseDocument(std::string_view text, const std::string& file) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the bracketed code.
        std::string what = e.what();
        if (const auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        throw SceneError(file, "", "", "malformed JSON: " + what);
    }
}

// ---- the build of one load ----

// One file being built: its roots (by the names they were written with, so a
// renamed prefab instance still answers to its own paths) and its ids.
struct FileContext {
    std::string file;
    // A list of pairs rather than a map, because two roots may share a name; that becomes an error
    // when a reference starts with that name, not before.
    std::vector<std::pair<std::string, SceneObject*>> roots;
    // The path is kept beside the object so that a second use of the same id can say who has it
    // already.
    struct Id {
        SceneObject* object;
        std::string path;
    };
    std::unordered_map<std::string, Id> ids;
};

// A reference read from the file but not yet looked up. It waits here because its target may stand
// further down in the file and not exist yet; Build::resolveReferences works the list off once the
// whole document is built.
struct PendingReference {
    // Tells which file's ids and root names the text is looked up in. Build holds its contexts by
    // unique_ptr, so this pointer stays good while more contexts are added.
    FileContext* context;
    SceneObject* holder;
    Component* component;
    std::string path;   // the holder's, for errors
    std::string field;  // "Kind.field" or "Kind.field[i]"
    std::string text;
    const std::type_info* wanted;
    // Position in a list of references, 0 for a single one; passed on to bind.
    std::size_t index;
    // Shared by the elements of one list, which differ in index and text but are stored by the
    // same function.
    std::shared_ptr<const FieldReader::Bind> bind;
};

// A reference bound at load time, kept for a prefab's copies.
struct BoundReference {
    SceneObject* holder;
    Component* component;
    // Position within the list field, as in PendingReference, not the place of the component on
    // its object; prefab() works that one out later.
    std::size_t index;
    SceneObject* target;
    std::shared_ptr<const FieldReader::Bind> bind;
};

}  // namespace

// State that outlives a single load. The maps have a transparent comparison, so a string_view
// finds an entry without first being copied into a string.
struct SceneLoader::Impl {
    Scene& scene;
    const ComponentRegistry& kinds;
    std::map<std::string, std::string, std::less<>> prefabTexts;          // given by definePrefab
    // References to these documents are held while nested prefabs add more entries. A std::map
    // keeps its elements in place on insertion, so they stay valid; a container that moves its
    // elements would break the build.
    std::map<std::string, Json, std::less<>> prefabDocuments;             // read once
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;  // templates
    // Held as an ObjectRef so that it reads missing once the holder is destroyed, and
    // holderOfPrefabs() then makes a new one.
    ObjectRef prefabHolder;

    Impl(Scene& s, const ComponentRegistry& k) : scene(s), kinds(k) {}

    const Json& prefabDocument(std::string_view name, const std::string& fromFile, const std::string& fromPath);
    SceneObject& holderOfPrefabs();
};

namespace {

class Build;

// ---- values from JSON ----

class JsonFieldReader final : public FieldReader {
public:
    // The path and the entry are kept by reference, so both must outlive the reader. A null
    // component marks an object's own fields or a nested record, where readReference refuses to
    // work.
    JsonFieldReader(Build& build, FileContext& context, SceneObject& holder, const std::string& path,
                    std::string fieldPrefix, const Json& entry, Component* component)
        : build_(build),
          context_(context),
          holder_(holder),
          path_(path),
          prefix_(std::move(fieldPrefix)),
          entry_(entry),
          component_(component) {}

    bool read(std::string_view field, float& value) override { return scalar(field, value); }
    bool read(std::string_view field, int& value) override { return scalar(field, value); }
    bool read(std::string_view field, bool& value) override { return scalar(field, value); }
    bool read(std::string_view field, std::string& value) override { return scalar(field, value); }
    bool read(std::string_view field, glm::vec2& value) override { return scalar(field, value); }
    bool read(std::string_view field, glm::vec3& value) override { return scalar(field, value); }
    bool read(std::string_view field, glm::vec4& value) override { return scalar(field, value); }
    bool read(std::string_view field, glm::quat& value) override { return scalar(field, value); }
    bool read(std::string_view field, std::vector<float>& values) override { return list(field, values); }
    bool read(std::string_view field, std::vector<int>& values) override { return list(field, values); }
    bool read(std::string_view field, std::vector<bool>& values) override { return list(field, values); }
    bool read(std::string_view field, std::vector<std::string>& values) override { return list(field, values); }
    bool read(std::string_view field, std::vector<glm::vec3>& values) override { return list(field, values); }
    bool read(std::string_view field, std::vector<glm::quat>& values) override { return list(field, values); }

    // Goes through find(), so asking whether a field is there also counts it as known to
    // checkEverythingRead.
    bool has(std::string_view field) override { return find(field) != nullptr; }
    SceneObject& object() const override { return holder_; }
    // Adds the prefix to the field name: "speed" read with the prefix "Mover." is reported as
    // "Mover.speed". Use failAt when the text already has its prefix.
    [[noreturn]] void fail(std::string_view field, std::string_view problem) const override {
        throw SceneError(context_.file, path_, prefix_ + std::string(field), std::string(problem));
    }

    // Refuses the first field of the entry that no one asked for.
    void checkEverythingRead(std::initializer_list<std::string_view> own) const {
        // Compares counts before searching. An entry with "kind", "comment" and "speed" has 3
        // keys; taking off the own key "kind" and the comment leaves 1, which matches a reader
        // that asked for "speed" alone.
        std::size_t expected = entry_.size();
        for (std::string_view key : own)
            if (entry_.contains(key)) --expected;
        if (entry_.contains(kComment)) --expected;
        if (asked_.size() == expected) return;
        // The counts differ, so look for the key to name in the error: one that is neither the
        // comment, nor in own, nor among the fields asked for.
        for (const auto& [key, value] : entry_.items()) {
            (void)value;
            if (key == kComment || std::find(own.begin(), own.end(), key) != own.end()) continue;
            if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) fail(key, "unknown field");
        }
    }

protected:
    // Checks that the value is a text and hands it back; matching it to an enum value is left to
    // the caller.
    bool readEnumName(std::string_view field, std::string& name) override {
        const Json* v = find(field);
        if (!v) return false;
        if (!v->is_string()) fail(field, "expected the name of a value, got " + jsonType(*v));
        name = v->get<std::string>();
        return true;
    }

    bool readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                     const std::function<void(std::size_t, FieldReader&)>& readOne) override {
        const Json* v = find(field);
        if (!v) return false;
        if (!v->is_array()) fail(field, "expected an array of records, got " + jsonType(*v));
        // The target list gets its size before the first record is read, so readOne can fill
        // element i in place. An empty array still calls resize(0), which replaces a default list
        // with an empty one.
        resize(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            // For record 1 of "points" in a component of kind "Path" this is "Path.points[1]";
            // with the dot added below, a field x in it is reported as "Path.points[1].x".
            const std::string at = prefix_ + std::string(field) + "[" + std::to_string(i) + "]";
            const Json& record = (*v)[i];
            if (!record.is_object())
                throw SceneError(context_.file, path_, at, "expected a record (an object), got " + jsonType(record));
            JsonFieldReader nested(build_, context_, holder_, path_, at + ".", record, nullptr);
            readOne(i, nested);
            nested.checkEverythingRead({});
        }
        return true;
    }

    // Reads one record under its own prefix, as readRecords does for an array. Unknown keys are
    // checked per record because the outer reader sees the record as a single field.
    bool readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) override {
        const Json* v = find(field);
        if (!v) return false;
        if (!v->is_object()) fail(field, "expected a record (an object), got " + jsonType(*v));
        JsonFieldReader nested(build_, context_, holder_, path_, prefix_ + std::string(field) + ".", *v, nullptr);
        readOne(nested);
        nested.checkEverythingRead({});
        return true;
    }

    // Defined after Build, since it appends to the build's list of references.
    bool readReference(std::string_view field, const std::type_info* wanted, bool isList, Resize resize,
                       Bind bind) override;

private:
    // Returns null for a missing field without noting it. A field that is present but null is
    // returned and noted, so the conversions below refuse it instead of falling back to the
    // default.
    const Json* find(std::string_view field) {
        const auto it = entry_.find(field);
        if (it == entry_.end()) return nullptr;
        // Noted once however often it is asked for, because checkEverythingRead compares the size
        // of this list with the number of keys.
        if (std::find(asked_.begin(), asked_.end(), field) == asked_.end()) asked_.emplace_back(field);
        return &*it;
    }

    // One value from JSON; where names the field (and element) in errors.
    void convert(const Json& v, const std::string& where, float& out) const {
        if (!v.is_number()) failAt(where, "expected a number, got " + jsonType(v));
        // Read as a double so that the range can be checked before narrowing; 1e39 is a valid
        // double but too large for a float and is refused here.
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
            failAt(where, "the number is out of range");
        out = static_cast<float>(d);
    }
    void convert(const Json& v, const std::string& where, int& out) const {
        constexpr auto lo = std::numeric_limits<int>::min();
        constexpr auto hi = std::numeric_limits<int>::max();
        // The library stores whole numbers without a minus sign as unsigned, so this branch takes
        // them first. Comparing as 64-bit unsigned keeps huge values from wrapping: 3000000000 is
        // above 2147483647 and fails.
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) failAt(where, "the number is out of range");
            out = static_cast<int>(v.get<std::uint64_t>());
            return;
        }
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (n < lo || n > hi) failAt(where, "the number is out of range");
            out = static_cast<int>(n);
            return;
        }
        // 3.0 is a whole number too (some writers put it so).
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // The range is tested before the cast because converting a double outside the range of
            // int is undefined. 2.5 fails the floor test and falls through to the error, which
            // quotes the number.
            if (std::isfinite(d) && d == std::floor(d) && d >= lo && d <= hi) {
                out = static_cast<int>(d);
                return;
            }
        }
        failAt(where, "expected a whole number, got " + (v.is_number() ? v.dump() : jsonType(v)));
    }
    void convert(const Json& v, const std::string& where, bool& out) const {
        // Strict on purpose of type: 0, 1 and "true" are refused, not converted.
        if (!v.is_boolean()) failAt(where, "expected true or false, got " + jsonType(v));
        out = v.get<bool>();
    }
    void convert(const Json& v, const std::string& where, std::string& out) const {
        if (!v.is_string()) failAt(where, "expected a text, got " + jsonType(v));
        out = v.get<std::string>();
    }
    template <int N>
    void numbers(const Json& v, const std::string& where, float* out) const {
        // The count must match exactly; missing components are not filled in. The results go to N
        // consecutive floats from out on, so the caller passes the address of the first component
        // of a vector with at least N.
        if (!v.is_array() || v.size() != N)
            failAt(where, "expected an array of " + std::to_string(N) + " numbers, got " +
                              (v.is_array() ? std::to_string(v.size()) + " values" : jsonType(v)));
        for (int i = 0; i < N; ++i) convert(v[static_cast<std::size_t>(i)], where, out[i]);
    }
    void convert(const Json& v, const std::string& where, glm::vec2& out) const { numbers<2>(v, where, &out.x); }
    void convert(const Json& v, const std::string& where, glm::vec3& out) const { numbers<3>(v, where, &out.x); }
    void convert(const Json& v, const std::string& where, glm::vec4& out) const { numbers<4>(v, where, &out.x); }
    void convert(const Json& v, const std::string& where, glm::quat& out) const {
        // Three values are Euler angles and four are a quaternion, so the length of the array
        // alone decides how it is read. An array of 2 or 5 ends in the error below.
        if (v.is_array() && v.size() == 3) {
            glm::vec3 euler;
            numbers<3>(v, where, &euler.x);
            out = rotationFromEuler(euler);
            return;
        }
        if (!v.is_array() || v.size() != 4)
            failAt(where, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], got " +
                              (v.is_array() ? std::to_string(v.size()) + " values" : jsonType(v)));
        glm::vec4 q;
        numbers<4>(v, where, &q.x);
        const float length = glm::length(q);
        // Written as a negated comparison so that a NaN length would fail too. The limit also
        // keeps the division below away from zero.
        if (!(length > 1e-6f)) failAt(where, "a quaternion of length 0 is no rotation");
        // Files may hold quaternions that are not of unit length: [0, 0, 0, 2] has length 2 and
        // becomes [0, 0, 0, 1], no rotation.
        q /= length;
        // The file has w last, while this glm constructor takes it first.
        out = glm::quat(q.w, q.x, q.y, q.z);
    }

    template <class T>
    bool scalar(std::string_view field, T& value) {
        // A missing field returns false and leaves value alone, which is how defaults set in code,
        // or by a prefab, survive.
        const Json* v = find(field);
        if (!v) return false;
        // Converted into a temporary, so that a value which fails to convert does not leave the
        // target half written, for example a vector with two of its three numbers changed.
        T read{};
        convert(*v, prefix_ + std::string(field), read);
        value = std::move(read);
        return true;
    }
    template <class T>
    bool list(std::string_view field, std::vector<T>& values) {
        const Json* v = find(field);
        if (!v) return false;
        if (!v->is_array()) fail(field, "expected an array, got " + jsonType(*v));
        // A list in the file replaces the old one as a whole, with no merging by index, and the
        // swap happens after the last element has converted.
        std::vector<T> read(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            // A separate variable is needed because std::vector<bool> hands out proxies, which
            // cannot bind to the bool& that convert takes.
            T element{};
            convert((*v)[i], prefix_ + std::string(field) + "[" + std::to_string(i) + "]", element);
            read[i] = std::move(element);
        }
        values = std::move(read);
        return true;
    }
    // Takes the complete name, prefix and index included, where fail() takes the bare field name.
    [[noreturn]] void failAt(const std::string& where, const std::string& problem) const {
        throw SceneError(context_.file, path_, where, problem);
    }

    Build& build_;
    FileContext& context_;
    SceneObject& holder_;
    const std::string& path_;
    std::string prefix_;
    const Json& entry_;
    Component* component_;  // null in nested records
    std::vector<std::string> asked_;
};

// ---- objects and components ----

class Build {
public:
    // One Build serves one load. keepBindings is true for a prefab's template, whose references
    // must be repeated in its copies, and false for a scene.
    Build(SceneLoader::Impl& loader, bool keepBindings) : loader_(loader), keepBindings_(keepBindings) {}

    // Builds the objects of a document under holder; returns its roots.
    // prefab: the name of the prefab being read, if it is one (a prefab may not contain itself).
    std::vector<SceneObject*> document(const Json& doc, const std::string& file, SceneObject& holder,
                                       const std::string& prefab = {}) {
        // A prefab name switches on the one-root rule and opens the chain that prefabInstance
        // searches for cycles. The name is not popped again, as the Build ends with this document.
        const bool singleRoot = !prefab.empty();
        if (singleRoot) prefabStack_.push_back(prefab);
        FileContext& context = newContext(file);
        const Json& objects = objectsOf(doc, file, singleRoot);
        std::vector<SceneObject*> roots;
        roots.reserve(objects.size());
        // The parent path is empty, so paths in the file start at its roots and the loading holder
        // does not show up in errors or references.
        for (std::size_t i = 0; i < objects.size(); ++i)
            roots.push_back(&object(objects[i], context, holder, "", i, true));
        return roots;
    }

    void resolveReferences();
    // Runs after resolveReferences, so that onCreate can already use the references. File order
    // puts an object's components before those of its children.
    void announceComponents() {
        for (Component* c : components_) ComponentStaging::announce(*c);
        components_.clear();
    }
    std::vector<BoundReference>& bound() { return bound_; }

    // Public because JsonFieldReader fills it while the components are read.
    std::vector<PendingReference> references;

private:
    FileContext& newContext(const std::string& file) {
        // Allocated one by one: readers and pending references keep the address of a context,
        // which must not move when the vector grows.
        contexts_.push_back(std::make_unique<FileContext>());
        contexts_.back()->file = file;
        return *contexts_.back();
    }

    // Checks the outer shape of a file and returns its "objects" array, a reference into doc, so
    // doc has to live as long as the build uses it.
    static const Json& objectsOf(const Json& doc, const std::string& file, bool singleRoot) {
        if (!doc.is_object()) throw SceneError(file, "", "", "a scene file is an object with an \"objects\" array");
        for (const auto& [key, value] : doc.items()) {
            (void)value;
            if (key != "objects" && key != kComment) throw SceneError(file, "", key, "unknown field");
        }
        const auto it = doc.find("objects");
        if (it == doc.end() || !it->is_array())
            throw SceneError(file, "", "objects", "a scene file needs an \"objects\" array");
        // Both an empty array and two roots are refused, since callers take the first element as
        // the prefab's root without looking further.
        if (singleRoot && it->size() != 1)
            throw SceneError(file, "", "objects",
                             "a prefab has exactly one root object, this one has " + std::to_string(it->size()));
        return *it;
    }

    // "Level" and "Door" give "Level/Door"; with an empty parent path the result is "Door",
    // without a leading slash.
    static std::string childPath(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    SceneObject& object(const Json& entry, FileContext& context, SceneObject& parent, const std::string& parentPath,
                        std::size_t index, bool isRoot);
    void component(const Json& entry, FileContext& context, SceneObject& object, const std::string& path,
                   std::size_t index);
    SceneObject& prefabInstance(const std::string& name, FileContext& outer, SceneObject& parent,
                                const std::string& path);
    SceneObject* resolve(const PendingReference& r) const;

    SceneLoader::Impl& loader_;
    bool keepBindings_;
    std::vector<std::unique_ptr<FileContext>> contexts_;
    std::vector<Component*> components_;  // staged, in file order
    // Names of the prefabs being built at this moment, outermost first.
    std::vector<std::string> prefabStack_;
    // Filled by resolveReferences when keepBindings_ is set, empty otherwise.
    std::vector<BoundReference> bound_;
};

bool JsonFieldReader::readReference(std::string_view field, const std::type_info* wanted, bool isList, Resize resize,
                                    Bind bind) {
    const Json* v = find(field);
    if (!v) return false;
    // The bind function stores into a component by index, and a record has no component to hand to
    // it.
    if (!component_) fail(field, "references are read at the top of a component, not in records");
    auto shared = std::make_shared<const Bind>(std::move(bind));
    // Queues one reference under the full name used in errors. For null nothing is queued, so that
    // list element keeps whatever resize put there.
    auto pend = [&](const Json& text, const std::string& where, std::size_t i) {
        if (text.is_null()) return;
        if (!text.is_string()) failAt(where, "expected a reference (\"#id\" or a path), got " + jsonType(text));
        build_.references.push_back(PendingReference{&context_, &holder_, component_, path_, where,
                                                     text.get<std::string>(), wanted, i, shared});
    };
    const std::string at = prefix_ + std::string(field);
    if (!isList) {
        // An explicit null is bound at once, which clears a reference set by default; a missing
        // field has already returned above and keeps it. The pend call that follows then does
        // nothing.
        if (v->is_null()) (*shared)(*component_, 0, nullptr);
        pend(*v, at, 0);
        return true;
    }
    if (!v->is_array()) fail(field, "expected an array of references, got " + jsonType(*v));
    // Sized now so that the later binds have a place to write to: ["#a", null, "#b"] gives three
    // elements and queues references for index 0 and 2.
    resize(*component_, v->size());
    for (std::size_t i = 0; i < v->size(); ++i) pend((*v)[i], at + "[" + std::to_string(i) + "]", i);
    return true;
}

SceneObject& Build::object(const Json& entry, FileContext& context, SceneObject& parent, const std::string& parentPath,
                           std::size_t index, bool isRoot) {
    // The name is not checked yet, so errors up to that point use the index, as in "Level/[2]".
    const std::string where = childPath(parentPath, "[" + std::to_string(index) + "]");
    if (!entry.is_object()) throw SceneError(context.file, where, "", "an object entry is a JSON object");
    // The keys are checked before anything is created. This is also why the object's own reader
    // below needs no checkEverythingRead.
    for (const auto& [key, value] : entry.items()) {
        (void)value;
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            throw SceneError(context.file, where, key, "unknown field");
    }

    const auto prefabIt = entry.find("prefab");
    const auto nameIt = entry.find("name");
    if (nameIt != entry.end() && !nameIt->is_string())
        throw SceneError(context.file, where, "name", "expected a text, got " + jsonType(*nameIt));
    // An instance of a prefab may leave out the name and then keeps the one of the prefab's root;
    // a plain object has nothing to take it from.
    if (nameIt == entry.end() && prefabIt == entry.end())
        throw SceneError(context.file, where, "name", "every object needs a name");
    if (prefabIt != entry.end() && !prefabIt->is_string())
        throw SceneError(context.file, where, "prefab", "expected the name of a prefab, got " + jsonType(*prefabIt));

    std::string path;
    SceneObject* made;
    if (prefabIt != entry.end()) {
        // Needed for errors raised before the instance exists, when its real name is not known
        // yet.
        const std::string label = nameIt != entry.end() ? nameIt->get<std::string>() : prefabIt->get<std::string>();
        made = &prefabInstance(prefabIt->get<std::string>(), context, parent, childPath(parentPath, label));
        // Renamed after the prefab is fully built, because the prefab's own context must record
        // the root under the name its file uses.
        if (nameIt != entry.end()) made->setName(nameIt->get<std::string>());
    } else {
        made = &loader_.scene.create(nameIt->get<std::string>(), &parent);
    }
    SceneObject& o = *made;
    path = childPath(parentPath, o.name());

    // The object's own fields, read as a component's are.
    JsonFieldReader own(*this, context, o, path, "", entry, nullptr);
    // From here on a prefab instance and a plain object are treated alike. Fields given in the
    // entry override those of the prefab's root, and fields left out keep its values.
    Transform& t = o.transform();
    own.read("position", t.localPosition);
    own.read("rotation", t.localRotation);
    // A single number scales evenly, so 2 becomes (2, 2, 2). Other values go to the vector reader,
    // which also reports the wrong types.
    if (const auto scale = entry.find("scale"); scale != entry.end() && scale->is_number()) {
        float uniform = 1.0f;
        own.read("scale", uniform);
        t.localScale = glm::vec3(uniform);
    } else {
        own.read("scale", t.localScale);
    }
    std::string tag;
    if (own.read("tag", tag)) o.setTag(std::move(tag));
    bool active = true;
    // Called when the field is given and not otherwise, so an instance does not switch on a prefab
    // root that its own file made inactive.
    if (own.read("active", active)) o.setActive(active);
    std::string id;
    if (own.read("id", id)) {
        if (id.empty()) own.fail("id", "an id is not empty");
        // emplace leaves an existing entry in place, so the first owner is still there to be named
        // in the error. The ids belong to one context, so two instances of the same prefab do not
        // clash.
        const auto [it, added] = context.ids.emplace(id, FileContext::Id{&o, path});
        if (!added) own.fail("id", "\"" + id + "\" is already the id of " + it->second.path);
    }
    // An instance at the top of a file is recorded twice: by its own name in the prefab's context
    // and by its final name in this one.
    if (isRoot) context.roots.emplace_back(o.name(), &o);

    if (const auto it = entry.find("components"); it != entry.end()) {
        if (!it->is_array()) own.fail("components", "expected an array of components, got " + jsonType(*it));
        // Components come before children, and a prefab's contents come before what its instance
        // adds. That sets the order in which announceComponents reaches them.
        for (std::size_t i = 0; i < it->size(); ++i) component((*it)[i], context, o, path, i);
    }
    if (const auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array()) own.fail("children", "expected an array of objects, got " + jsonType(*it));
        for (std::size_t i = 0; i < it->size(); ++i) object((*it)[i], context, o, path, i, false);
    }
    return o;
}

void Build::component(const Json& entry, FileContext& context, SceneObject& object, const std::string& path,
                      std::size_t index) {
    // Until the kind is known, the component is named by its index; after that its fields are
    // reported as "Kind.field".
    const std::string where = "components[" + std::to_string(index) + "]";
    if (!entry.is_object()) throw SceneError(context.file, path, where, "a component entry is a JSON object");
    const auto kindIt = entry.find("kind");
    if (kindIt == entry.end() || !kindIt->is_string())
        throw SceneError(context.file, path, where + ".kind", "every component names its kind");
    const std::string kindName = kindIt->get<std::string>();
    const ComponentRegistry::Kind* kind = loader_.kinds.find(kindName);
    if (!kind) throw SceneError(context.file, path, where + ".kind", "unknown component kind \"" + kindName + "\"");

    // Owned by this function until adopt() takes it, so a throw while reading frees it.
    std::unique_ptr<Component> made = kind->create();
    JsonFieldReader in(*this, context, object, path, kindName + ".", entry, made.get());
    // Looked up directly in the entry, not through the reader, so it is not noted as asked for;
    // checkEverythingRead gets it in its list of own keys instead.
    if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean()) in.fail("enabled", "expected true or false, got " + jsonType(*enabled));
        made->setEnabled(enabled->get<bool>());
    }
    // A SceneError already names the field and goes on unchanged. Other exceptions get the file,
    // the object and the kind added, so callers of a load still learn where it failed.
    try {
        if (kind->read) kind->read(*made, in);
    } catch (const SceneError&) {
        throw;
    } catch (const std::exception& e) {
        throw SceneError(context.file, path, kindName, std::string("reading the component failed: ") + e.what());
    }
    in.checkEverythingRead({"kind", "enabled"});
    // The raw pointer is taken before the move on the next line empties made. The object owns the
    // component; this list just remembers the order.
    components_.push_back(made.get());
    ComponentStaging::adopt(object, std::move(made));
}

SceneObject& Build::prefabInstance(const std::string& name, FileContext& outer, SceneObject& parent,
                                   const std::string& path) {
    // Without this check a prefab that contains itself would recurse without end. If "a" holds "b"
    // and "b" holds "a", the error reads "a -> b -> a" and points at the entry that closes the
    // loop.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
        std::string chain;
        for (const std::string& p : prefabStack_) chain += p + " -> ";
        throw SceneError(outer.file, path, "prefab", "the prefab contains itself: " + chain + name);
    }
    const Json& doc = loader_.prefabDocument(name, outer.file, path);
    prefabStack_.push_back(name);
    // The contents get a context of their own, so ids and paths in the prefab mean its own objects
    // and the outer file's names are not visible to it.
    FileContext& inner = newContext(fileOfPrefab(name));
    const Json& objects = objectsOf(doc, inner.file, true);
    // The objects are made directly under the parent from the outer file, but the path starts
    // empty again, so errors name places within the prefab's file.
    SceneObject& root = object(objects[0], inner, parent, "", 0, true);
    // Popped so that the same prefab can be used again beside this one; nesting within itself is
    // what is refused, not repetition. On a throw the whole Build is given up, so the stack needs
    // no repair.
    prefabStack_.pop_back();
    return root;
}

// ---- references ----

SceneObject* Build::resolve(const PendingReference& r) const {
    // Finds the object a reference text means, in the context of the file it was written in: "#id"
    // by id, a leading "." or ".." from the holder, and other texts from a root by name. It throws
    // instead of returning null.
    const FileContext& c = *r.context;
    auto fail = [&](const std::string& problem) -> SceneObject* { throw SceneError(c.file, r.path, r.field, problem); };
    const std::string_view text = r.text;
    if (text.empty()) fail("an empty reference (use null for none)");
    if (text.front() == '#') {
        const auto it = c.ids.find(std::string(text.substr(1)));
        if (it == c.ids.end()) fail("no object has the id \"" + std::string(text.substr(1)) + "\"");
        return it->second.object;
    }
    // Compares objects, not names, as the names of roots may repeat.
    auto isRoot = [&](const SceneObject* o) {
        return std::any_of(c.roots.begin(), c.roots.end(), [o](const auto& root) { return root.second == o; });
    };
    // Siblings may share a name as long as no reference has to choose between them, so the search
    // goes on after the first match to notice a second. Returns null when there is none.
    auto childNamed = [&](const SceneObject& at, std::string_view name) {
        SceneObject* found = nullptr;
        for (SceneObject* child : at.children()) {
            if (child->name() != name) continue;
            if (found)
                fail("\"" + std::string(text) + "\" is ambiguous: two objects are named \"" + std::string(name) +
                     "\" there");
            found = child;
        }
        return found;
    };

    // An object whose name merely begins with a dot, such as ".hidden", does not count as
    // relative. The whole text stays in rest, so the loop below handles the leading dots.
    const bool relative = text == "." || text.starts_with("./") || text == ".." || text.starts_with("../");
    SceneObject* at = nullptr;
    std::string_view rest = text;
    if (relative) {
        at = r.holder;
    } else {
        // "Level/Door" splits into first "Level" and rest "Door". A text without a slash leaves
        // rest empty, so the loop is skipped and the root itself is the target.
        const auto cut = rest.find('/');
        const std::string_view first = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        // Compares with the recorded names, not with root->name(), which differs for a prefab root
        // renamed by its instance.
        for (const auto& [name, root] : c.roots) {
            if (name != first) continue;
            if (at)
                fail("\"" + std::string(text) + "\" is ambiguous: two root objects are named \"" + std::string(first) +
                     "\"");
            at = root;
        }
        if (!at) fail("no object at \"" + std::string(text) + "\"");
    }
    while (!rest.empty()) {
        const auto cut = rest.find('/');
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        // Empty parts are skipped, so "Level//Door" and "Level/Door/" mean the same as
        // "Level/Door".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above a root there is the loading holder or an object of the outer file, neither of
            // which belongs to this file.
            if (isRoot(at)) fail("\"" + std::string(text) + "\" leads out of the file");
            at = at->parent();
            continue;
        }
        at = childNamed(*at, part);
        if (!at) fail("no object at \"" + std::string(text) + "\"");
    }
    return at;
}

void Build::resolveReferences() {
    for (const PendingReference& r : references) {
        SceneObject* target = resolve(r);
        // bind reports false when the target lacks what the field wants, for example a component
        // of the wanted type; the object was found, so the message names the missing kind.
        if (!(*r.bind)(*r.component, r.index, target))
            throw SceneError(r.context->file, r.path, r.field,
                             "\"" + r.text + "\" has no " + loader_.kinds.nameOf(*r.wanted));
        if (keepBindings_) bound_.push_back(BoundReference{r.holder, r.component, r.index, target, r.bind});
    }
    // Emptied after the loop; a throw on the way leaves it to be dropped together with the Build.
    references.clear();
}

// Builds a document under a fresh inactive holder; on a SceneError the holder
// and everything made under it are destroyed before the error goes on.
struct Staged {
    // The holder is inactive before the first object is made, so objects built under it are not
    // active in the scene and their components get no onEnable during the build.
    Scene& scene;
    SceneObject* holder;
    explicit Staged(Scene& s, const std::string& file) : scene(s), holder(&s.create("[loading " + file + "]")) {
        holder->setActive(false);
    }
    ~Staged() {
        if (!holder) return;
        // Unless the build went through, its components were never announced.
        if (!built) ComponentStaging::abandon(*holder);
        // After a successful load the roots have been moved elsewhere and this removes an empty
        // holder. If announcing throws, built is already set and the objects still under the
        // holder go the normal way.
        scene.destroyImmediate(holder);
    }
    // Set after the references are resolved and just before the components are announced.
    bool built = false;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
};

}  // namespace

// ---- loading, rolling back and prefabs ----

const Json& SceneLoader::Impl::prefabDocument(std::string_view name, const std::string& fromFile,
                                              const std::string& fromPath) {
    // Returns the parsed document, reading it on first use. The two from arguments name the place
    // that asked, for the error about a missing prefab; a syntax error is reported against the
    // prefab's own file.
    if (const auto it = prefabDocuments.find(name); it != prefabDocuments.end()) return it->second;
    const std::string file = fileOfPrefab(name);
    std::string text;
    // A text given through definePrefab wins over a resource of the same name.
    if (const auto given = prefabTexts.find(name); given != prefabTexts.end()) {
        text = given->second;
    } else if (auto loaded = Resources::loadText(std::string(kPrefabsFolder) + std::string(name))) {
        text = std::move(*loaded);
    } else {
        throw SceneError(fromFile, fromPath, "prefab",
                         "there is no prefab \"" + std::string(name) + "\" (" + file + ")");
    }
    // Parsing runs before the insertion, so a malformed text throws without leaving an entry and
    // the next request tries again.
    return prefabDocuments.emplace(std::string(name), parseDocument(text, file)).first->second;
}

SceneObject& SceneLoader::Impl::holderOfPrefabs() {
    // Makes the common parent of the templates when first needed, or again after it was destroyed.
    // It is inactive so that the templates are not active in the scene, and marked so that
    // clear(true) spares them.
    if (SceneObject* holder = prefabHolder.get()) return *holder;
    SceneObject& holder = scene.create(std::string(kPrefabHolderName));
    holder.setActive(false);
    holder.setDontDestroyOnLoad(true);
    prefabHolder = ObjectRef(&holder);
    return holder;
}

SceneLoader::SceneLoader(Scene& scene, const ComponentRegistry& kinds) : impl_(std::make_unique<Impl>(scene, kinds)) {}
SceneLoader::~SceneLoader() = default;

std::vector<SceneObject*> SceneLoader::load(std::string_view name, SceneObject* parent) {
    // This name goes into errors, while the text is loaded without the extension.
    const std::string file = fileOfScene(name);
    auto text = Resources::loadText(std::string(kScenesFolder) + std::string(name));
    if (!text) throw SceneError(file, "", "", "there is no such scene file");
    return loadText(*text, file, parent);
}

std::vector<SceneObject*> SceneLoader::loadText(std::string_view text, std::string_view fileName, SceneObject* parent) {
    const std::string file(fileName);
    // Parsed before the holder is made, so a syntax error leaves the scene untouched. The build
    // refers into doc, which therefore stays alive to the end of the function.
    const Json doc = parseDocument(text, file);
    Impl& d = *impl_;
    Staged staged(d.scene, file);
    Build build(d, false);
    std::vector<SceneObject*> roots = build.document(doc, file, *staged.holder);
    build.resolveReferences();
    // Set before announcing: from here on components may have had onCreate, so a failure must no
    // longer drop them as if they had never been announced.
    staged.built = true;
    build.announceComponents();
    // Moved after the last onCreate, so a component enabled by this step finds the other objects
    // of the file already created. It also takes the roots out of the holder before staged
    // destroys it.
    for (SceneObject* root : roots) root->setParent(parent, false);
    return roots;
}

const Prefab& SceneLoader::prefab(std::string_view name) {
    Impl& d = *impl_;
    auto it = d.prefabs.find(name);
    // An entry counts while its template is alive. After a clear() or definePrefab the root reads
    // missing and the template is built again below.
    if (it != d.prefabs.end() && it->second->root()) return *it->second;

    const Json& doc = d.prefabDocument(name, fileOfPrefab(name), "");
    const std::string file = fileOfPrefab(name);
    Staged staged(d.scene, file);
    Build build(d, true);
    // front() is valid because a document read as a prefab has exactly one root, or objectsOf has
    // thrown.
    SceneObject* root = build.document(doc, file, *staged.holder, std::string(name)).front();
    build.resolveReferences();
    staged.built = true;
    build.announceComponents();

    // The template's objects in the order instantiate copies them.
    std::unordered_map<const SceneObject*, std::size_t> order;
    // Children are pushed in reverse so that the first one is popped first. A root with children A
    // and B, where A has a child C, is numbered root 0, A 1, C 2, B 3, matching the depth-first
    // order of Scene::CopyHook.
    std::vector<const SceneObject*> stack{root};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace(o, order.size());
        for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(*c);
    }
    auto made = std::make_unique<Prefab>();
    made->name_ = std::string(name);
    made->objectCount_ = order.size();
    // Pointers into the template are no use to a copy, so references are stored as positions:
    // object number, component number on it, index in the field, and number of the target object.
    for (const BoundReference& b : build.bound()) {
        // A null reference needs no binding.
        if (!b.target) continue;
        const auto& list = b.holder->components();
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == b.component; });
        // The component may have gone from its object during onCreate; its binding is then left
        // out.
        if (at == list.end()) continue;
        made->bindings_.push_back(Prefab::Binding{order.at(b.holder), static_cast<std::size_t>(at - list.begin()),
                                                  b.index, order.at(b.target), *b.bind});
    }
    // The template must leave the loading holder before this function returns, or staged would
    // destroy it along with the holder.
    root->setParent(&d.holderOfPrefabs(), false);
    made->root_ = ObjectRef(root);

    if (it != d.prefabs.end()) {
        *it->second = std::move(*made);  // keeps the address callers hold
        return *it->second;
    }
    return *d.prefabs.emplace(std::string(name), std::move(made)).first->second;
}

void SceneLoader::definePrefab(std::string name, std::string text) {
    Impl& d = *impl_;
    // The cached document goes first, so the next use parses the new text. That text is not parsed
    // here, so mistakes in it show up at that use.
    d.prefabDocuments.erase(name);
    if (auto it = d.prefabs.find(name); it != d.prefabs.end()) {
        // destroy() waits for the end of the frame, so the reference is cleared by hand below;
        // otherwise prefab() would still find the old template alive. Copies already made are not
        // touched.
        if (SceneObject* old = it->second->root()) d.scene.destroy(old);
        it->second->root_ = ObjectRef();
    }
    // Last, because the lookups above still need name before it is moved away.
    d.prefabTexts[std::move(name)] = std::move(text);
}

// ---- Prefab ----

SceneObject& Prefab::instantiate(SceneObject* parent) const {
    SceneObject* root = root_.get();
    // The function returns a reference and so cannot answer with null; an empty object with the
    // prefab's name stands in.
    if (!root) {
        Log::error("instantiate: the template of the prefab \"" + name_ + "\" is gone; made an empty object");
        return createObject(name_, parent);
    }
    // The hook runs before the copies get onCreate and onEnable, so those calls already see
    // references to the copy's own objects.
    return root->scene().instantiate(
        *root, parent,
        [this](const std::vector<const SceneObject*>& originals, const std::vector<SceneObject*>& copies) {
            // The bindings are positions in the tree as it was built. With objects added or
            // removed they could point to the wrong object or past the end, so none is applied.
            if (copies.size() != objectCount_) {
                Log::error("instantiate \"" + name_ + "\": the template changed shape; its references are not copied");
                return;
            }
            // With the numbering root 0, A 1, C 2, B 3, a reference from the first component of C
            // to B is stored as object 2, component 0, target 3, and gives the component on
            // copies[2] a reference to copies[3].
            for (const Binding& b : bindings_) {
                const auto& made = copies[b.object]->components();
                // Skips the binding when copy and original differ in their number of components,
                // as the stored position may then mean another one.
                if (made.size() != originals[b.object]->components().size() || b.component >= made.size()) continue;
                b.bind(*made[b.component], b.index, copies[b.target]);
            }
        });
}

SceneObject& Prefab::instantiate(const glm::vec3& position, const glm::quat& rotation, SceneObject* parent) const {
    // The placement is set after the copy is complete, so onCreate, and onEnable if delivered by
    // then, still see the template's position and rotation.
    SceneObject& copy = instantiate(parent);
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

// Loads into the current Engine's scene; a SceneError goes through to the caller.
std::vector<SceneObject*> loadScene(std::string_view name, SceneObject* parent) {
    return Engine::current().scenes().load(name, parent);
}

SceneObject& instantiatePrefab(std::string_view name, SceneObject* parent) {
    // The first call for a name builds the template and may throw a SceneError; later calls copy
    // it while it is alive.
    return Engine::current().scenes().prefab(name).instantiate(parent);
}

}  // namespace engine
