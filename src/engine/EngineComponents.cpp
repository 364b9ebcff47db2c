#include "engine/EngineComponents.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Shape.h"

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
    kinds.add<Shape>("Shape", [](Shape& shape, FieldReader& in) {
        in.readEnum("shape", shape.kind,
                    {{"Box", ShapeKind::Box},
                     {"Prism", ShapeKind::Prism},
                     {"Roof", ShapeKind::Roof},
                     {"Ball", ShapeKind::Ball},
                     {"Patch", ShapeKind::Patch}});
        in.read("size", shape.size);
        in.read("offset", shape.offset);
        in.read("sides", shape.sides);
        in.read("castShadow", shape.castShadow);
        in.read("layer", shape.layer);
        auto colour = [&](const char* field, Colour& into) {
            std::string text;
            if (!in.read(field, text)) return false;
            const auto parsed = Colour::parse(text);
            if (!parsed) in.fail(field, "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
            into = *parsed;
            return true;
        };
        colour("colour", shape.colour);
        shape.hasTopColour = colour("topColour", shape.topColour);
        if (!(shape.size.x >= 0 && shape.size.y >= 0 && shape.size.z >= 0)) in.fail("size", "a size is never negative");
        if (shape.kind == ShapeKind::Prism && (shape.sides < 3 || shape.sides > 32))
            in.fail("sides", "a prism has 3 to 32 sides");
    });
}

}  // namespace engine
