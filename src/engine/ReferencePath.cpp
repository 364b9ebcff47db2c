/*
 * Turns the text of a reference into an object by walking the tree one step at a time. An id is
 * looked up directly; any other text first gets a starting object, a top-level one or the holder,
 * and the remaining steps move from there to a child or parent. Each failure returns null with its
 * reason in the problem text, which a success leaves untouched.
 */
#include "engine/ReferencePath.h"

#include <algorithm>

namespace engine {

namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The next step of a path, taken off its front.
std::string_view nextStep(std::string_view& rest) {
    // "Hud/Top" gives "Hud" and leaves "Top"; without a slash the whole rest is the step and
    // nothing is left, which ends the caller's loop.
    const auto cut = rest.find('/');
    const std::string_view step = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    return step;
}

}  // namespace

SceneObject* resolveReference(const ReferenceScope& scope, SceneObject* holder, std::string_view text,
                              std::string& problem) {
    const auto fail = [&](std::string why) -> SceneObject* {
        problem = std::move(why);
        return nullptr;
    };
    if (text.empty()) return fail("an empty reference (use null for none)");
    if (text.front() == '#') {
        // Everything after the # is the id, slashes included: "#hall/Door" looks for the id
        // "hall/Door", not for a child of "hall".
        const std::string id(text.substr(1));
        if (!scope.ids) return fail("no object has the id " + quoted(id));
        const auto it = scope.ids->find(id);
        if (it == scope.ids->end()) return fail("no object has the id " + quoted(id));
        return it->second;
    }
    const auto isRoot = [&](const SceneObject* o) {
        return std::any_of(scope.roots.begin(), scope.roots.end(), [o](const auto& r) { return r.second == o; });
    };

    // The slash is part of the test so that a name that merely starts with a dot, such as ".lamp",
    // still counts as a bare path.
    const bool relative = text == "." || text.starts_with("./") || text == ".." || text.starts_with("../");
    const bool fromRoots = text.starts_with('/') || (!relative && scope.barePathsFromRoots);
    std::string_view rest = text.starts_with('/') ? text.substr(1) : text;
    SceneObject* at = holder;
    if (fromRoots) {
        const std::string_view first = nextStep(rest);
        at = nullptr;
        // The search goes on after a match, since only a full pass can show that a second
        // top-level object shares the name.
        for (const auto& [name, root] : scope.roots) {
            if (name != first) continue;
            if (at) return fail(quoted(text) + " is ambiguous: two top-level objects are named " + quoted(first));
            at = root;
        }
        if (!at) return fail("no object at " + quoted(text));
    }
    while (at && !rest.empty()) {
        const std::string_view step = nextStep(rest);
        // Doubled and trailing slashes give empty steps, so "/Hud//Top/" leads where "/Hud/Top"
        // does.
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // Checked before moving up, because a top-level object may itself have a parent that
            // is not part of the file.
            if (isRoot(at)) return fail(quoted(text) + " leads out of the file");
            at = at->parent();
            continue;
        }
        SceneObject* found = nullptr;
        for (SceneObject* child : at->children()) {
            if (child->name() != step) continue;
            if (found) return fail(quoted(text) + " is ambiguous: two objects are named " + quoted(step) + " there");
            found = child;
        }
        at = found;
    }
    if (!at) return fail("no object at " + quoted(text));
    return at;
}

}  // namespace engine
