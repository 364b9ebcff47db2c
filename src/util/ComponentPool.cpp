/*
 * Does the scene-object work behind the pool templates: describing objects, copying a template and
 * discarding unusable copies.
 */
#include "util/ComponentPool.h"

namespace Core::Utilities::detail {

std::string DescribeSceneObject(const engine::SceneObject* object) {
    if (!object) return "(destroyed)";
    return "\"" + object->name() + "\"";
}

// Takes the address of a reference, so callers never get null here.
engine::SceneObject* CopyTemplate(const engine::SceneObject& original) { return &engine::instantiate(original); }

void DiscardCopy(engine::SceneObject& copy) {
    copy.setActive(false);
    engine::destroy(&copy);
}

}  // namespace Core::Utilities::detail
