#include "engine/EngineComponents.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& kinds) {
    kinds.add<BoxCollider>("BoxCollider", [](BoxCollider& box, FieldReader& in) {
        in.read("center", box.center);
        in.read("size", box.size);
    });
    kinds.add<Camera>("Camera", [](Camera& camera, FieldReader& in) {
        in.read("orthographic", camera.orthographic);
        in.read("orthographicSize", camera.orthographicSize);
        in.read("fieldOfView", camera.fieldOfView);
        in.read("nearClipPlane", camera.nearClipPlane);
        in.read("farClipPlane", camera.farClipPlane);
        if (camera.orthographic ? !(camera.orthographicSize > 0.0f)
                                : !(camera.fieldOfView > 0.0f && camera.fieldOfView < 180.0f))
            in.fail(camera.orthographic ? "orthographicSize" : "fieldOfView", "the view would be empty");
        if (!(camera.nearClipPlane > 0.0f && camera.farClipPlane > camera.nearClipPlane))
            in.fail("farClipPlane", "the clip planes need 0 < near < far");
    });
}

}  // namespace engine
