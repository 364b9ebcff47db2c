// A scene or prefab file that cannot be built: a JsonFault (the file, the
// JSON Pointer of the value at fault, the problem, in the words of
// engine/JsonFault.h) that also names the object the value belongs to, by
// the names from a root of the file:
//
//     scenes/station.json: /objects/0/children/2/components/0/weight: expected a number, found a string (in
//     Environment/Line A)
//
// Thrown by the scene loader; nothing of the file is left in the scene when it is.
#pragma once

#include <string>

#include "engine/JsonFault.h"

namespace engine {

class SceneError : public JsonFault {
public:
    SceneError(const std::string& file, const std::string& place, const std::string& problem,
               std::string objectPath = {});
    // The fault of a field, said of the object it belongs to.
    SceneError(const JsonFault& fault, std::string objectPath);

    // Names from a root of the file, separated by "/"; empty for the file as a whole.
    const std::string& objectPath() const { return objectPath_; }

private:
    std::string objectPath_;
};

}  // namespace engine
