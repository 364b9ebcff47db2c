// Scenes as data: builds scene and prefab files (assets/scenes/*.json, the
// format in docs/scenes.md) into scene objects and components, through the
// ComponentRegistry's kinds.
//
// A file is built whole or not at all: an unknown kind, a missing or
// ambiguous reference, a duplicate id, a prefab that contains itself, a field
// of the wrong type or a malformed file throws a SceneError naming the file,
// the object path and the field, and nothing of the file is left in the
// scene. Components hear onCreate once every field and reference of the file
// is in place, then onEnable as their objects join the scene.
//
// The running engine's loader is Engine::scenes(); loadScene() and
// instantiatePrefab() use it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefab.h"
#include "engine/SceneObject.h"

namespace engine {

class ComponentRegistry;
class Scene;

class SceneLoader {
public:
    SceneLoader(Scene& scene, const ComponentRegistry& kinds);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Builds the scene resource "scenes/<name>" (assets/scenes/<name>.json)
    // under parent, or as root objects; returns the file's root objects.
    std::vector<SceneObject*> load(std::string_view name, SceneObject* parent = nullptr);
    // The same from a text; file names it in errors.
    std::vector<SceneObject*> loadText(std::string_view text, std::string_view file, SceneObject* parent = nullptr);

    // The prefab "scenes/prefabs/<name>", read once and kept (read again if its
    // template was destroyed). Throws SceneError as load() does.
    const Prefab& prefab(std::string_view name);
    // Gives a prefab's text instead of its file (tests, generated content);
    // a prefab already read under that name is read again on its next use.
    void definePrefab(std::string name, std::string text);

    struct Impl;  // the loader's state (SceneLoader.cpp)

private:
    std::unique_ptr<Impl> impl_;
};

// Through the running engine's loader.
std::vector<SceneObject*> loadScene(std::string_view name, SceneObject* parent = nullptr);
SceneObject& instantiatePrefab(std::string_view name, SceneObject* parent = nullptr);

}  // namespace engine
