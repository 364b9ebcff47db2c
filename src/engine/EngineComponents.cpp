/*
 * Teaches a component registry how to build four kinds of component from scene file entries. Each
 * kind gets a reader that copies the given fields over the component's defaults, then refuses
 * values that break its rules through fail(), which throws, so code after a check can rely on it
 * having passed. The first three kinds fill plain members; the animator's reader gathers its lists
 * into local records first, then builds the component in dependency order, because transitions and
 * the entry refer to names declared elsewhere in the same entry.
 */
#include "engine/EngineComponents.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animator.h"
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
        // Checked after all the reads, so the test sees file values mixed with defaults. Only the
        // size or angle the chosen projection uses is tested. The negated comparisons also refuse
        // NaN: a fieldOfView of 180 fails, 179 passes.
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
                     {"Patch", ShapeKind::Patch},
                     {"Ring", ShapeKind::Ring}});
        in.read("size", shape.size);
        in.read("offset", shape.offset);
        in.read("sides", shape.sides);
        in.read("taper", shape.taper);
        in.read("fill", shape.fill);
        in.read("castShadow", shape.castShadow);
        in.read("layer", shape.layer);
        // Returns whether the field was given, and leaves the target alone when it was not.
        // Dereferencing the parsed value is sound only because fail() never returns.
        auto colour = [&](const char* field, Colour& into) {
            std::string text;
            if (!in.read(field, text)) return false;
            const auto parsed = Colour::parse(text);
            if (!parsed) in.fail(field, "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
            into = *parsed;
            return true;
        };
        colour("colour", shape.colour);
        // The flag records whether the file gave the field, so an absent one sets it to false
        // whatever the default was.
        shape.hasTopColour = colour("topColour", shape.topColour);
        if (!(shape.size.x >= 0 && shape.size.y >= 0 && shape.size.z >= 0)) in.fail("size", "a size is never negative");
        // Only prisms have their side count checked; other kinds keep whatever number was read.
        if (shape.kind == ShapeKind::Prism && (shape.sides < 3 || shape.sides > 32))
            in.fail("sides", "a prism has 3 to 32 sides");
        if (!(shape.taper.x > 0 && shape.taper.x <= 1 && shape.taper.y > 0 && shape.taper.y <= 1))
            in.fail("taper", "a taper is a share of the back end, above 0 and at most 1");
        if (!(shape.fill >= 0 && shape.fill <= 1)) in.fail("fill", "a ring's fill is 0 to 1");
    });
    kinds.add<Animator>("Animator", [](Animator& animator, FieldReader& in) {
        struct Parameter {
            std::string name;
            bool value = false;
        };
        struct Transition {
            std::string from, to;
            std::vector<std::string> when;  // "name" holds when true, "!name" when false
        };
        // Locals hold the whole entry before the animator is touched, so faults in names are found
        // in the order of the loops below, not of the fields in the file.
        std::vector<Parameter> parameters;
        std::vector<std::string> states;
        std::vector<Transition> transitions;
        in.readList("parameters", parameters, [](FieldReader& r, Parameter& p) {
            r.read("name", p.name);
            r.read("value", p.value);
        });
        in.read("states", states);
        in.readList("transitions", transitions, [](FieldReader& r, Transition& t) {
            r.read("from", t.from);
            r.read("to", t.to);
            r.read("when", t.when);
        });
        std::string entry;
        const bool hasEntry = in.read("entry", entry);

        // A place inside a list field, its steps separated by "/" ("parameters/2/name").
        auto at = [](const char* list, std::size_t i, const char* rest = "") {
            // Indices count from zero: at("parameters", 2, "/name") gives "parameters/2/name".
            return std::string(list) + "/" + std::to_string(i) + rest;
        };
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            if (parameters[i].name.empty()) in.fail(at("parameters", i, "/name"), "a parameter needs a name");
            // Testing before adding catches duplicates: the second of two equal names finds the
            // first already there.
            if (animator.hasParameter(parameters[i].name))
                in.fail(at("parameters", i, "/name"), "\"" + parameters[i].name + "\" is already a parameter");
            animator.addParameter(parameters[i].name, parameters[i].value);
        }
        // Looks at the states added so far, so the states loop must finish before transitions and
        // the entry are checked.
        auto isState = [&](const std::string& name) {
            return std::find(animator.states().begin(), animator.states().end(), name) != animator.states().end();
        };
        for (std::size_t i = 0; i < states.size(); ++i) {
            // The any-state name is reserved for a transition's "from"; refusing it here also
            // keeps it from being a valid "to".
            if (states[i].empty() || states[i] == Animator::kAnyState)
                in.fail(at("states", i), "a state needs a name other than \"*\"");
            if (isState(states[i])) in.fail(at("states", i), "\"" + states[i] + "\" is already a state");
            animator.addState(states[i]);
        }
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const Transition& t = transitions[i];
            if (t.from != Animator::kAnyState && !isState(t.from))
                in.fail(at("transitions", i, "/from"), "there is no state \"" + t.from + "\"");
            if (!isState(t.to)) in.fail(at("transitions", i, "/to"), "there is no state \"" + t.to + "\"");
            std::vector<Animator::Condition> conditions;
            for (std::size_t k = 0; k < t.when.size(); ++k) {
                // The empty test must come first, since front() on an empty string is undefined.
                // "!open" becomes the name "open" with expected value false; only one "!" is
                // stripped.
                const bool negated = !t.when[k].empty() && t.when[k].front() == '!';
                std::string name = negated ? t.when[k].substr(1) : t.when[k];
                // An empty condition or a lone "!" ends here too, as no parameter was added with
                // an empty name. For the first condition of the second transition the fault names
                // "transitions/1/when/0".
                if (!animator.hasParameter(name))
                    in.fail(at("transitions", i, ("/when/" + std::to_string(k)).c_str()),
                            "there is no parameter \"" + name + "\"");
                conditions.push_back(Animator::Condition{std::move(name), !negated});
            }
            animator.addTransition(t.from, t.to, conditions);
        }
        // Comes last, when every state and transition is in place; without an entry field play()
        // is not called here.
        if (hasEntry) {
            if (!isState(entry)) in.fail("entry", "there is no state \"" + entry + "\"");
            animator.play(entry);
        }
    });
}

}  // namespace engine
