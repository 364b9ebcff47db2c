/*
 * Keeps component kinds in a list in registration order and searches it from the front, by name or
 * by class. Names are unique because add() replaces or refuses a repeat, while a class may appear
 * under several names.
 */
#include "engine/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/Log.h"

namespace engine {

void ComponentRegistry::add(std::string name, std::type_index type, Create create, Read read) {
    if (name.empty() || !create) {
        Log::error("ComponentRegistry: a kind needs a name and a way to make it; \"" + name + "\" was not added");
        return;
    }
    for (Kind& k : kinds_) {
        if (k.name != name) continue;
        if (k.type != type) {
            Log::error("ComponentRegistry: \"" + name + "\" is already the kind of another class; kept the first");
            return;
        }
        // Replaced in place, so the kind keeps its position in names() and pointers from find()
        // still lead to it.
        k.create = std::move(create);
        k.read = std::move(read);
        return;
    }
    // Growing the list may move its entries, so a pointer from find() must not be kept across an
    // add().
    kinds_.push_back(Kind{std::move(name), type, std::move(create), std::move(read)});
}

const ComponentRegistry::Kind* ComponentRegistry::find(std::string_view name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

// For a class registered under two names, the earlier registration wins.
const ComponentRegistry::Kind* ComponentRegistry::find(std::type_index type) const {
    for (const Kind& k : kinds_)
        if (k.type == type) return &k;
    return nullptr;
}

std::string ComponentRegistry::nameOf(const std::type_info& type) const {
    if (const Kind* k = find(std::type_index(type))) return k->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc, so the text is copied first and then freed here;
    // freeing null does nothing.
    std::free(demangled);
    return out;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(kinds_.size());
    for (const Kind& k : kinds_) out.push_back(k.name);
    return out;
}

}  // namespace engine
