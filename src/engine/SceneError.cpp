/*
 * Builds the text of a scene fault, the JsonFault description with the object path in brackets
 * when there is one, and keeps that path.
 */
#include "engine/SceneError.h"

namespace engine {

namespace {
std::string describeAt(const std::string& file, const std::string& place, const std::string& problem,
                       const std::string& objectPath) {
    std::string out = JsonFault::describe(file, place, problem);
    if (!objectPath.empty()) out += " (in " + objectPath + ")";
    return out;
}
}  // namespace

// The base is initialised first, so objectPath is still whole for describeAt when the member then
// takes it over.
SceneError::SceneError(const std::string& file, const std::string& place, const std::string& problem,
                       std::string objectPath)
    : JsonFault(file, place, problem, describeAt(file, place, problem, objectPath)),
      objectPath_(std::move(objectPath)) {}

SceneError::SceneError(const JsonFault& fault, std::string objectPath)
    : SceneError(fault.file(), fault.place(), fault.problem(), std::move(objectPath)) {}

}  // namespace engine
