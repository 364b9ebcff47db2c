/*
 * Reads the fields of one JSON object into C++ values, or throws a JsonFault at the first that
 * does not fit. A typed read goes through find(), which records the name as asked for, and then
 * convert(), which checks kind and range before the caller's variable is written. Nested objects
 * get a reader of their own with a longer place, and after their callback returns checkAllRead()
 * compares the keys present with the names recorded; whoever made the outermost reader must make
 * that call for it. References are checked for form and handed to the file's callback, to be bound
 * later.
 */
#include "engine/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Transform.h"

namespace engine {

using jsonwords::expected;
using jsonwords::kindOf;
using nlohmann::json;

namespace {
constexpr std::string_view kComment = "comment";

// "an array of 3", for a fault about the length of one.
std::string lengthOf(const json& v) { return v.is_array() ? "an array of " + std::to_string(v.size()) : kindOf(v); }
}  // namespace

// The file and the value are kept as pointers, not copied, so both must outlive the reader.
JsonFieldReader::JsonFieldReader(const File& file, const json& value, std::string place, SceneObject* holder,
                                 Component* component)
    : file_(&file), value_(&value), place_(std::move(place)), holder_(holder), component_(component) {}

std::string JsonFieldReader::placeOf(std::string_view field) const {
    // A reader's field names are its own (no "~"), and may go deeper: "parameters/2/name".
    return field.empty() ? place_ : place_ + "/" + std::string(field);
}

const json* JsonFieldReader::find(std::string_view field) {
    // The name is noted before the lookup, so a field that proves absent or null still counts as
    // asked for. A name read twice is noted once.
    if (std::find(asked_.begin(), asked_.end(), field) == asked_.end()) asked_.emplace_back(field);
    if (!value_->is_object()) return nullptr;
    const auto it = value_->find(field);
    if (it == value_->end()) return nullptr;
    // Without this rule a null is returned like any other value, and convert() then refuses it:
    // "expected a number, found null".
    if (it->is_null() && file_->rules.nullIsAbsent) return nullptr;
    return &*it;
}

// The new reader starts with no names asked for, so its unread keys are judged by its own reads
// and not by this reader's.
JsonFieldReader JsonFieldReader::member(std::string_view field, const json& value) const {
    return JsonFieldReader(*file_, value, placeOf(field), holder_, component_);
}

JsonFieldReader JsonFieldReader::element(std::string_view field, std::size_t index, const json& value) const {
    return JsonFieldReader(*file_, value, jsonwords::element(placeOf(field), index), holder_, component_);
}

// Looks at this object's own keys only, not at those of objects inside it. A value that is not an
// object has no keys and gives an empty list.
std::vector<std::string> JsonFieldReader::unreadFields(std::initializer_list<std::string_view> alsoRead) const {
    std::vector<std::string> out;
    if (!value_->is_object()) return out;
    for (const auto& [key, v] : value_->items()) {
        (void)v;
        if (file_->rules.commentsAllowed && key == kComment) continue;
        if (std::find(alsoRead.begin(), alsoRead.end(), key) != alsoRead.end()) continue;
        if (std::find(asked_.begin(), asked_.end(), key) == asked_.end()) out.push_back(key);
    }
    return out;
}

void JsonFieldReader::checkAllRead(std::initializer_list<std::string_view> alsoRead) const {
    if (file_->rules.allowUnknownFields) return;
    const std::vector<std::string> unread = unreadFields(alsoRead);
    // A key of the file may hold any character; it is escaped in the place.
    if (!unread.empty()) failAt(jsonwords::member(place_, unread.front()), jsonwords::kUnknownField);
}

void JsonFieldReader::fail(std::string_view field, std::string_view problem) const {
    throw JsonFault(file_->name, placeOf(field), std::string(problem));
}

void JsonFieldReader::failAt(const std::string& place, std::string_view problem) const {
    throw JsonFault(file_->name, place, std::string(problem));
}

bool JsonFieldReader::has(std::string_view field) { return find(field) != nullptr; }

SceneObject& JsonFieldReader::object() const {
    // A reader made without a holder has nothing to refer to, so this throws at the reader's own
    // place instead of dereferencing null.
    if (!holder_) fail("", "only a component's fields belong to an object");
    return *holder_;
}

// ---- values ----

void JsonFieldReader::convert(const json& v, const std::string& place, float& out) const {
    if (!v.is_number()) failAt(place, expected("a number", v));
    // Taken as a double first, so the range is judged before narrowing: 1e39 is finite as a double
    // but above the largest float, about 3.4e38, and is refused.
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        failAt(place, "the number " + v.dump() + " is out of range");
    out = static_cast<float>(d);
}

void JsonFieldReader::convert(const json& v, const std::string& place, int& out) const {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    // This test must come before is_number_integer(), which is true of unsigned numbers too. Read
    // as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
            failAt(place, "the number " + v.dump() + " is out of range");
        out = static_cast<int>(v.get<std::uint64_t>());
        return;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < lo || n > hi) failAt(place, "the number " + v.dump() + " is out of range");
        out = static_cast<int>(n);
        return;
    }
    if (!v.is_number_float()) failAt(place, expected("a whole number", v));
    // 3.0 is a whole number too (some writers put it so).
    const double d = v.get<double>();
    // 2.5 stops here, while 3.0 and 1e10 go on to the range check. An infinity skips this test so
    // that it is reported as out of range.
    if (std::isfinite(d) && d != std::floor(d)) failAt(place, "expected a whole number, found " + v.dump());
    // Put as "not inside the range" because comparisons with NaN are false: a NaN is refused as
    // well, before a cast that would be undefined for it.
    if (!(d >= lo && d <= hi)) failAt(place, "the number " + v.dump() + " is out of range");
    out = static_cast<int>(d);
}

void JsonFieldReader::convert(const json& v, const std::string& place, bool& out) const {
    if (!v.is_boolean()) failAt(place, expected("true or false", v));
    out = v.get<bool>();
}

void JsonFieldReader::convert(const json& v, const std::string& place, std::string& out) const {
    if (!v.is_string()) failAt(place, expected("a string", v));
    out = v.get_ref<const std::string&>();
}

// Writes N floats one after another from out, so the callers that pass &out.x rely on the vector's
// components lying side by side. A bad element is named by its index: the second of "/size" is
// "/size/1".
template <int N>
void JsonFieldReader::numbers(const json& v, const std::string& place, float* out) const {
    // Indexed by N itself, so the first two entries are only padding and N can be at most 4.
    static constexpr const char* kShapes[] = {"", "", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
    if (!v.is_array() || v.size() != N)
        failAt(place,
               "expected an array of " + std::to_string(N) + " numbers " + kShapes[N] + ", found " + lengthOf(v));
    for (int i = 0; i < N; ++i)
        convert(v[static_cast<std::size_t>(i)], jsonwords::element(place, static_cast<std::size_t>(i)), out[i]);
}

void JsonFieldReader::convert(const json& v, const std::string& place, glm::vec2& out) const {
    numbers<2>(v, place, &out.x);
}
void JsonFieldReader::convert(const json& v, const std::string& place, glm::vec3& out) const {
    numbers<3>(v, place, &out.x);
}
void JsonFieldReader::convert(const json& v, const std::string& place, glm::vec4& out) const {
    numbers<4>(v, place, &out.x);
}

void JsonFieldReader::convert(const json& v, const std::string& place, glm::quat& out) const {
    // The length alone decides the meaning: [0, 90, 0] is read as angles, [0, 0, 0, 1] as a
    // quaternion.
    if (v.is_array() && v.size() == 3) {
        glm::vec3 euler;
        numbers<3>(v, place, &euler.x);
        out = rotationFromEuler(euler);
        return;
    }
    if (!v.is_array() || v.size() != 4)
        failAt(place, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " + lengthOf(v));
    glm::vec4 q;
    numbers<4>(v, place, &q.x);
    const float length = glm::length(q);
    // The division below needs a length clearly above zero. [0, 0, 0, 2] has length 2 and becomes
    // [0, 0, 0, 1].
    if (!(length > 1e-6f)) failAt(place, "a quaternion of length 0 is no rotation");
    q /= length;
    // The constructor is given w first, though the file writes it last.
    out = glm::quat(q.w, q.x, q.y, q.z);
}

// Converts into a temporary, so the caller's value stays as it was both when the field is absent
// and when a fault is thrown.
template <class T>
bool JsonFieldReader::scalar(std::string_view field, T& value) {
    const json* v = find(field);
    if (!v) return false;
    T read{};
    convert(*v, placeOf(field), read);
    value = std::move(read);
    return true;
}

// Replaces the whole vector instead of merging: an empty array in the file empties it. The move
// comes after the last element has converted, so a fault leaves the old list whole.
template <class T>
bool JsonFieldReader::list(std::string_view field, std::vector<T>& values) {
    const json* v = find(field);
    if (!v) return false;
    if (!v->is_array()) fail(field, expected("an array", *v));
    const std::string at = placeOf(field);
    std::vector<T> read(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // The default is that of a new T, not what the caller's vector held at this index: [1,
        // null, 3] read as ints gives 1, 0, 3.
        if (e.is_null() && file_->rules.nullIsAbsent) continue;  // stays the default
        T element{};
        convert(e, jsonwords::element(at, i), element);
        read[i] = std::move(element);
    }
    values = std::move(read);
    return true;
}

// These overloads only choose T; the convert() for that type does the checking, so a new type
// needs both.
bool JsonFieldReader::read(std::string_view field, float& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, int& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, bool& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, std::string& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, glm::vec2& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, glm::vec3& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, glm::vec4& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, glm::quat& value) { return scalar(field, value); }
bool JsonFieldReader::read(std::string_view field, std::vector<float>& values) { return list(field, values); }
bool JsonFieldReader::read(std::string_view field, std::vector<int>& values) { return list(field, values); }
bool JsonFieldReader::read(std::string_view field, std::vector<std::string>& values) { return list(field, values); }
bool JsonFieldReader::read(std::string_view field, std::vector<glm::vec3>& values) { return list(field, values); }
bool JsonFieldReader::read(std::string_view field, std::vector<glm::quat>& values) { return list(field, values); }
bool JsonFieldReader::read(std::string_view field, std::vector<bool>& values) {
    // std::vector<bool> holds no bool& to convert into.
    const json* v = find(field);
    if (!v) return false;
    if (!v->is_array()) fail(field, expected("an array", *v));
    // Follows the same rules as list(), and a change to one belongs in the other. A skipped null
    // reads as false.
    std::vector<bool> read(v->size(), false);
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        if (e.is_null() && file_->rules.nullIsAbsent) continue;
        bool element = false;
        convert(e, jsonwords::element(placeOf(field), i), element);
        read[i] = element;
    }
    values = std::move(read);
    return true;
}

// ---- names, records, references ----

bool JsonFieldReader::readEnumName(std::string_view field, std::string& name) {
    const json* v = find(field);
    if (!v) return false;
    if (!v->is_string()) fail(field, expected("the name of a value (a string)", *v));
    // The text is passed on as it stands; whether it names a known value is not checked here.
    name = v->get<std::string>();
    return true;
}

// resize is called once, before the first readOne, so that storage for index i exists when it is
// filled. Records are read straight into the caller's storage: a fault in the third leaves the
// first two already changed, unlike list().
bool JsonFieldReader::readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                                  const std::function<void(std::size_t, FieldReader&)>& readOne) {
    const json* v = find(field);
    if (!v) return false;
    if (!v->is_array()) fail(field, expected("an array", *v));
    resize(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& record = (*v)[i];
        if (record.is_null() && file_->rules.nullIsAbsent) continue;  // stays an empty record
        JsonFieldReader nested = element(field, i, record);
        // Checked through the nested reader, so that the fault names the record ("/rows/2") and
        // not the array.
        if (!record.is_object()) nested.fail("", expected("an object", record));
        readOne(i, nested);
        // Has to follow readOne, whose reads fill the list of names asked for; before it, every
        // key would look unknown.
        nested.checkAllRead();
    }
    return true;
}

bool JsonFieldReader::readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) {
    const json* v = find(field);
    if (!v) return false;
    if (!v->is_object()) fail(field, expected("an object", *v));
    JsonFieldReader nested = member(field, *v);
    readOne(nested);
    nested.checkAllRead();
    return true;
}

bool JsonFieldReader::readReference(std::string_view field, const std::type_info* wanted, bool isList, Resize resize,
                                    Bind bind) {
    const json* v = find(field);
    if (!v) return false;
    // Tested only once the field is known to be present, so a reader without a component may still
    // ask for a reference that is absent.
    if (!file_->references || !component_ || !holder_) fail(field, "only a component's fields refer to other objects");
    // One Bind serves all the references of the field and is shared by them, since they may be
    // resolved after this call has returned.
    const auto shared = std::make_shared<const Bind>(std::move(bind));
    const auto refer = [&](const json& text, const std::string& at, std::size_t i) {
        if (text.is_null()) return;
        if (!text.is_string()) failAt(at, expected("a reference (a string)", text));
        file_->references(Reference{at, text.get<std::string>(), wanted, holder_, component_, i, shared});
    };
    const std::string at = placeOf(field);
    if (!isList) {
        // A null gets this far only when nullIsAbsent is off. It is bound to no object at once,
        // and refer() then passes over it; with the rule on, the field counted as absent and the
        // member keeps its target.
        if (v->is_null()) (*shared)(*component_, 0, nullptr);
        refer(*v, at, 0);
        return true;
    }
    if (!v->is_array()) fail(field, expected("an array of references", *v));
    // The list gets its full length before any reference is handed on, because each carries the
    // index it will be bound at. Null elements are skipped but keep their slot: ["a", null, "b"]
    // hands on indices 0 and 2.
    if (resize) resize(*component_, v->size());
    for (std::size_t i = 0; i < v->size(); ++i) refer((*v)[i], jsonwords::element(at, i), i);
    return true;
}

}  // namespace engine
