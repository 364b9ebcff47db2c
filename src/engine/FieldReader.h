// How a component kind reads its settings from a scene file (the format is in
// docs/scenes.md). A kind's reader, registered with the ComponentRegistry, is
// handed one FieldReader per component entry and asks it for each field:
//
//     registry.add<Node>("Node", [](Node& node, engine::FieldReader& in) {
//         in.read("weight", node.weight);
//         in.readEnum("mode", node.mode, {{"Fixed", Mode::Fixed}, {"Random", Mode::Random}});
//         in.reference("linkedNodes", &Node::linkedNodes);
//     });
//
// - An absent field leaves the member as it is (the component's default) and
//   the call returns false; a given one is stored and the call returns true.
// - A field of the wrong type, an enum name not in the list, and a field the
//   reader never asks for each fail the load with a fault naming the file and
//   the JSON Pointer of the value (engine/JsonFault.h). fail() refuses a value
//   the reader finds wrong; its field may name a place inside the field, the
//   steps separated by "/" ("parameters/2/name").
// - References name another object of the same file: "#id" (the object's
//   "id"), a path of names from a root of the file ("Environment/Line A/Stop"),
//   or a path from the object holding the component ("./Door", "../Exit");
//   null for none. They are resolved once every object of the file exists, so
//   they may point forward. A member of type SceneObject*, ObjectRef or
//   Transform* gets the object; T* or ComponentRef<T> (T a component class)
//   the object's first T, and an object without one fails the load. A
//   std::vector of these reads an array.
// - Nested records are read with readRecord() (one object) and readList()
//   (an array of objects); their fields follow the same rules, references
//   excepted.
// - Scenes, the interface files (src/ui) and the configuration (src/content)
//   are all read by the one JSON implementation of this interface,
//   engine::JsonFieldReader; a slot type may take the reading component too
//   (Slot::assign(slot, target, self)), as the interface's ChildRef does to
//   keep a path from its widget.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"

namespace engine {

namespace fieldref {
// How a reference member takes its target; wanted() is the component class it
// needs (null: any object does).
template <class M>
struct Slot;
template <>
struct Slot<SceneObject*> {
    static const std::type_info* wanted() { return nullptr; }
    static bool assign(SceneObject*& slot, SceneObject* target) {
        slot = target;
        return true;
    }
};
template <>
struct Slot<ObjectRef> {
    static const std::type_info* wanted() { return nullptr; }
    static bool assign(ObjectRef& slot, SceneObject* target) {
        slot = ObjectRef(target);
        return true;
    }
};
template <>
struct Slot<Transform*> {
    static const std::type_info* wanted() { return nullptr; }
    static bool assign(Transform*& slot, SceneObject* target) {
        slot = target ? &target->transform() : nullptr;
        return true;
    }
};
template <class T>
struct Slot<T*> {
    static_assert(std::is_base_of_v<Component, T>, "a reference member is an object, a transform or a component");
    static const std::type_info* wanted() { return &typeid(T); }
    static bool assign(T*& slot, SceneObject* target) {
        slot = target ? target->getComponent<T>() : nullptr;
        return !target || slot;
    }
};
template <class T>
struct Slot<ComponentRef<T>> {
    static const std::type_info* wanted() { return &typeid(T); }
    static bool assign(ComponentRef<T>& slot, SceneObject* target) {
        T* component = target ? target->getComponent<T>() : nullptr;
        slot = ComponentRef<T>(component);
        return !target || component;
    }
};
// A slot that wants the component holding it (its object is the widget the
// path leads from) says so with a three-argument assign.
template <class S, class M>
bool assign(M& slot, SceneObject* target, Component& self) {
    if constexpr (requires { S::assign(slot, target, self); })
        return S::assign(slot, target, self);
    else
        return S::assign(slot, target);
}
template <class M>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
}  // namespace fieldref

class FieldReader {
public:
    virtual ~FieldReader() = default;

    virtual bool read(std::string_view field, float& value) = 0;
    virtual bool read(std::string_view field, int& value) = 0;  // whole numbers only
    virtual bool read(std::string_view field, bool& value) = 0;
    virtual bool read(std::string_view field, std::string& value) = 0;
    virtual bool read(std::string_view field, glm::vec2& value) = 0;  // [x, y]
    virtual bool read(std::string_view field, glm::vec3& value) = 0;  // [x, y, z]
    virtual bool read(std::string_view field, glm::vec4& value) = 0;  // [x, y, z, w]
    // [x, y, z]: Euler angles in degrees (see Transform.h); [x, y, z, w]: a quaternion, normalised.
    virtual bool read(std::string_view field, glm::quat& value) = 0;
    virtual bool read(std::string_view field, std::vector<float>& values) = 0;
    virtual bool read(std::string_view field, std::vector<int>& values) = 0;
    virtual bool read(std::string_view field, std::vector<bool>& values) = 0;
    virtual bool read(std::string_view field, std::vector<std::string>& values) = 0;
    virtual bool read(std::string_view field, std::vector<glm::vec3>& values) = 0;
    virtual bool read(std::string_view field, std::vector<glm::quat>& values) = 0;

    // An enum written by the name of its value.
    template <class E>
    bool readEnum(std::string_view field, E& value, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::string name;
        if (!readEnumName(field, name)) return false;
        std::string allowed;
        for (const auto& [n, v] : names) {
            if (n == name) {
                value = v;
                return true;
            }
            allowed += (allowed.empty() ? "" : ", ") + std::string(n);
        }
        fail(field, "\"" + name + "\" is none of " + allowed);
        return false;  // not reached: fail() throws
    }

    // One record (an object), read by readOne(FieldReader&); false when absent.
    template <class ReadOne>
    bool readRecord(std::string_view field, ReadOne&& readOne) {
        return readNested(field, [&](FieldReader& in) { readOne(in); });
    }

    // An array of records, each read by readOne(FieldReader&, T&) from a default T.
    template <class T, class ReadOne>
    bool readList(std::string_view field, std::vector<T>& values, ReadOne&& readOne) {
        return readRecords(
            field, [&](std::size_t count) { values.assign(count, T{}); },
            [&](std::size_t i, FieldReader& in) { readOne(in, values[i]); });
    }

    // A reference, or an array of them, into a member of the component (see above).
    template <class C, class M>
    bool reference(std::string_view field, M C::*member) {
        static_assert(std::is_base_of_v<Component, C>, "reference() takes a member of the component being read");
        if constexpr (fieldref::IsVector<M>::value) {
            using Element = typename M::value_type;
            using S = fieldref::Slot<Element>;
            return readReference(
                field, S::wanted(), true,
                [member](Component& self, std::size_t count) { (static_cast<C&>(self).*member).assign(count, {}); },
                [member](Component& self, std::size_t i, SceneObject* target) {
                    auto& list = static_cast<C&>(self).*member;
                    Element element{};
                    const bool ok = fieldref::assign<S>(element, target, self);
                    if (i < list.size()) list[i] = element;
                    return ok;
                });
        } else {
            using S = fieldref::Slot<M>;
            return readReference(field, S::wanted(), false, nullptr,
                                 [member](Component& self, std::size_t, SceneObject* target) {
                                     return fieldref::assign<S>(static_cast<C&>(self).*member, target, self);
                                 });
        }
    }

    // Whether the entry gives the field (asking counts as reading it).
    virtual bool has(std::string_view field) = 0;
    // The object the component being read goes on; it holds the components
    // listed before this one already (a reader may look at them).
    virtual SceneObject& object() const = 0;
    // Refuses the load, naming this entry and the field.
    [[noreturn]] virtual void fail(std::string_view field, std::string_view problem) const = 0;

    // Sets a reference member to its target; false when the target lacks the wanted component.
    using Bind = std::function<bool(Component& self, std::size_t index, SceneObject* target)>;
    // Sizes a reference array member.
    using Resize = std::function<void(Component& self, std::size_t count)>;

protected:
    virtual bool readEnumName(std::string_view field, std::string& name) = 0;
    virtual bool readRecords(std::string_view field, const std::function<void(std::size_t)>& resize,
                             const std::function<void(std::size_t, FieldReader&)>& readOne) = 0;
    virtual bool readNested(std::string_view field, const std::function<void(FieldReader&)>& readOne) = 0;
    virtual bool readReference(std::string_view field, const std::type_info* wanted, bool list, Resize resize,
                               Bind bind) = 0;
};

}  // namespace engine
