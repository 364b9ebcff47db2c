// The small vocabulary the station's generator writes scene files with: a
// point, an object with its children and components, a shape component.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace station::tools {

using json = nlohmann::ordered_json;

struct V {
    float x = 0, y = 0, z = 0;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline json vec(V v) { return json::array({v.x, v.y, v.z}); }
inline json idRef(const std::string& id) { return "#" + id; }

inline json object(const std::string& name, V at = {}) {
    json o;
    o["name"] = name;
    if (at.x != 0 || at.y != 0 || at.z != 0) o["position"] = vec(at);
    return o;
}
inline json& add(json& parent, json child) {
    parent["children"].push_back(std::move(child));
    return parent["children"].back();
}
inline void component(json& o, json c) { o["components"].push_back(std::move(c)); }

inline json shape(const char* kind, V size, const char* colour, V offset = {}) {
    json s{{"kind", "Shape"}, {"shape", kind}, {"size", vec(size)}, {"colour", colour}};
    if (offset.x != 0 || offset.y != 0 || offset.z != 0) s["offset"] = vec(offset);
    return s;
}

}  // namespace station::tools
