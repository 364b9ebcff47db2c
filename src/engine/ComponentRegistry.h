// The component kinds a scene file may name: each registered by its name with
// a way to make it and a reader of its fields (see FieldReader.h).
//
// Every layer registers its own kinds from an explicit setup function (the
// engine's own in Engine's constructor; the game's from its layers' setup),
// never from static initialisers, which a static library may drop:
//
//     void registerSimulationComponents(engine::ComponentRegistry& kinds) {
//         kinds.add<Node>("Node", readNode);
//         kinds.add<FixedNodeSelector>("FixedNodeSelector", readFixedSelector);
//     }
//
// The running engine's registry is Engine::components().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Component.h"

namespace engine {

class FieldReader;

class ComponentRegistry {
public:
    using Create = std::function<std::unique_ptr<Component>()>;
    using Read = std::function<void(Component&, FieldReader&)>;

    struct Kind {
        std::string name;
        std::type_index type;
        Create create;
        Read read;  // may be empty: the kind has no fields
    };

    // A kind made by default construction. Registering the same name for the
    // same class again replaces it; for another class it is refused with an
    // error line (the first stays).
    template <class T>
    void add(std::string name, std::function<void(T&, FieldReader&)> read = {}) {
        Read erased;
        if (read) erased = [read = std::move(read)](Component& c, FieldReader& in) { read(static_cast<T&>(c), in); };
        add(
            std::move(name), typeid(T), [] { return std::make_unique<T>(); }, std::move(erased));
    }
    void add(std::string name, std::type_index type, Create create, Read read);

    const Kind* find(std::string_view name) const;
    // The kind registered for exactly that class, or null.
    const Kind* find(std::type_index type) const;
    // The registered name of a class, else its C++ name.
    std::string nameOf(const std::type_info& type) const;
    std::vector<std::string> names() const;

private:
    std::vector<Kind> kinds_;
};

}  // namespace engine
