/*
 * Joins the parts of a scene error into its one-line what() text, so "a.json", "Door", "" and
 * "bad" give "a.json: Door: bad", and keeps the four parts separately for the accessors.
 */
#include "engine/SceneError.h"

namespace engine {

namespace {
// "file: object path: field: problem", leaving out the parts that are empty.
std::string describe(const std::string& file, const std::string& path, const std::string& field,
                     const std::string& problem) {
    std::string out = file;
    for (const std::string* part : {&path, &field}) {
        if (part->empty()) continue;
        if (!out.empty()) out += ": ";
        out += *part;
    }
    if (!out.empty()) out += ": ";
    return out + problem;
}
}  // namespace

// The base class is initialised before the members, so describe() reads the parameters before the
// moves below empty them.
SceneError::SceneError(std::string file, std::string objectPath, std::string field, std::string problem)
    : std::runtime_error(describe(file, objectPath, field, problem)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      problem_(std::move(problem)) {}

}  // namespace engine
