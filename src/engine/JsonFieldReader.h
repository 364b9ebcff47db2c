// The one reader of authored JSON: engine::FieldReader over a JSON value.
// The scene loader, the interface loader (src/ui) and the configuration's
// loader (src/content) all read their fields through it, so a fault is
// found by the same rules and said in the same words everywhere
// (engine/JsonFault.h): every fault throws a JsonFault naming the file, the
// JSON Pointer of the value and the problem.
//
//     const JsonFieldReader::File file{"config.json", {.allowUnknownFields = true, .nullIsAbsent = true}};
//     JsonFieldReader in(file, document);
//     in.readList("FacilityConfig", config.FacilityConfig, readFacility);
//
// - Values: a number (whole numbers are numbers too), a whole number (3.0
//   is one; 2.5 and anything beyond 32 bits is not), a string, true or
//   false; [x, y], [x, y, z], [x, y, z, w] for vectors; [x, y, z] (Euler
//   angles in degrees) or [x, y, z, w] (normalised) for a rotation; arrays
//   of these; records (objects) and arrays of records read by their own
//   reader, which shares the file and its rules.
// - Unknown fields: checkAllRead() refuses the first key no one asked for,
//   unless the file's rules allow them (plain records). A loader that
//   reports every fault of a file takes unreadFields() instead.
// - References: the reader checks their form (a string, null for none, or
//   an array of these) and hands each to the file's References, which the
//   scene and interface loaders resolve once the whole file is built
//   (engine/ReferencePath.h).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/FieldReader.h"
#include "engine/JsonFault.h"

namespace engine {

class JsonFieldReader : public FieldReader {
public:
    struct Rules {
        // Plain records: keys no one asks for are let be.
        bool allowUnknownFields = false;
        // A null value, or a null element of an array, reads as absent: the member keeps its value.
        bool nullIsAbsent = false;
        // "comment" may stand in any object and is not read.
        bool commentsAllowed = false;
    };

    // A reference found while reading, to resolve once the file is built.
    struct Reference {
        std::string place;  // of the string that holds it
        std::string text;
        const std::type_info* wanted;  // the component class the target must have; null: any object
        SceneObject* holder;           // the object the reading component is on
        Component* component;
        std::size_t index;  // in an array of references
        std::shared_ptr<const Bind> bind;
    };

    // What the readers of one file share. It outlives them.
    struct File {
        std::string name;
        Rules rules;
        // Where references go; none: a reference field is a fault.
        std::function<void(Reference)> references;
    };

    // A reader of value (an object) at place; holder and component are the
    // object and component being read, if any.
    JsonFieldReader(const File& file, const nlohmann::json& value, std::string place = {},
                    SceneObject* holder = nullptr, Component* component = nullptr);

    const File& file() const { return *file_; }
    const nlohmann::json& value() const { return *value_; }
    // The JSON Pointer of the value read, and of one of its fields.
    const std::string& place() const { return place_; }
    std::string placeOf(std::string_view field) const;
    SceneObject* holder() const { return holder_; }
    void setHolder(SceneObject* holder) { holder_ = holder; }
    Component* component() const { return component_; }
    void setComponent(Component* component) { component_ = component; }

    // The field's value, counted as read; null when absent (or null, under nullIsAbsent).
    const nlohmann::json* find(std::string_view field);
    // A reader of a field's value, or of one element of it, sharing this one's file, holder and component.
    JsonFieldReader member(std::string_view field, const nlohmann::json& value) const;
    JsonFieldReader element(std::string_view field, std::size_t index, const nlohmann::json& value) const;

    // The keys given that no one asked for (nor listed here), in the file's order.
    std::vector<std::string> unreadFields(std::initializer_list<std::string_view> alsoRead = {}) const;
    // Refuses the first of them, unless the rules allow unknown fields.
    void checkAllRead(std::initializer_list<std::string_view> alsoRead = {}) const;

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
    SceneObject& object() const override;
    // Throws a JsonFault at the field (the value itself when field is empty).
    [[noreturn]] void fail(std::string_view field, std::string_view problem) const override;
    [[noreturn]] void failAt(const std::string& place, std::string_view problem) const;

    // One value converted as the reads above do; a fault names place.
    void convert(const nlohmann::json& v, const std::string& place, float& out) const;
    void convert(const nlohmann::json& v, const std::string& place, int& out) const;
    void convert(const nlohmann::json& v, const std::string& place, bool& out) const;
    void convert(const nlohmann::json& v, const std::string& place, std::string& out) const;
    void convert(const nlohmann::json& v, const std::string& place, glm::vec2& out) const;
    void convert(const nlohmann::json& v, const std::string& place, glm::vec3& out) const;
    void convert(const nlohmann::json& v, const std::string& place, glm::vec4& out) const;
    void convert(const nlohmann::json& v, const std::string& place, glm::quat& out) const;

protected:
    bool readEnumName(std::string_view field, std::string& name) override;
    bool readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                     const std::function<void(std::size_t, FieldReader&)>& readOne) override;
    bool readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) override;
    bool readReference(std::string_view field, const std::type_info* wanted, bool list, Resize resize,
                       Bind bind) override;

private:
    template <class T>
    bool scalar(std::string_view field, T& value);
    template <class T>
    bool list(std::string_view field, std::vector<T>& values);
    template <int N>
    void numbers(const nlohmann::json& v, const std::string& place, float* out) const;

    const File* file_;
    const nlohmann::json* value_;
    std::string place_;
    SceneObject* holder_;
    Component* component_;
    std::vector<std::string> asked_;
};

}  // namespace engine
