// A scene or prefab file that cannot be built: what is wrong, and where (the
// file, the path of the object in it, the field). Thrown by the scene loader;
// nothing of the file is left in the scene when it is.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class SceneError : public std::runtime_error {
public:
    SceneError(std::string file, std::string objectPath, std::string field, std::string problem);

    const std::string& file() const { return file_; }
    // Names from a root of the file, separated by "/"; empty for the file as a whole.
    const std::string& objectPath() const { return objectPath_; }
    // "Kind.field" for a component's field, "field" for an object's; may be empty.
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

private:
    std::string file_, objectPath_, field_, problem_;
};

}  // namespace engine
