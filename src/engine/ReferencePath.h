// Where a reference written in a scene or interface file leads: the one
// resolver of both loaders, so a path means the same and a broken one is
// said the same way in either.
//
//     "#hall"            the object whose "id" is "hall" (scene files)
//     "/Hud/Top/Money"   from the file's top-level objects: "Hud", then its children
//     "./Door", "../Exit", ".", ".."   from the object holding the reference
//     "Line A/Stop"      a bare path: from the top-level objects in a scene
//                        file, from the holding object in an interface file
//
// Each step names one child; a name two children share is ambiguous and a
// ".." above a top-level object leads out of the file: both are faults, as
// is a step that leads nowhere.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/SceneObject.h"

namespace engine {

struct ReferenceScope {
    // The file's top-level objects, by the names they were written with.
    std::vector<std::pair<std::string, SceneObject*>> roots;
    // Objects by their "id"; none in interface files.
    const std::unordered_map<std::string, SceneObject*>* ids = nullptr;
    // Where a bare path starts: the top-level objects, or the holding object.
    bool barePathsFromRoots = true;
};

// The object text leads to from holder; null, with the problem said, when it leads nowhere.
SceneObject* resolveReference(const ReferenceScope& scope, SceneObject* holder, std::string_view text,
                              std::string& problem);

}  // namespace engine
