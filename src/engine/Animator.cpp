/*
 * Runs a small state machine whose transitions refer to states and parameters by index. Names are
 * resolved when a transition is added, so its states and parameters have to be added before it.
 * The lists only grow, which keeps those stored indexes valid. setBool merely stores a value that
 * the next update tests, while play changes the state immediately.
 */
#include "engine/Animator.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneObject.h"

namespace engine {

std::string Animator::owner() const {
    return "Animator on \"" + (isAttached() ? sceneObject().name() : std::string("(no object)")) + "\"";
}

int Animator::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::findState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i] == name) return static_cast<int>(i);
    return -1;
}

bool Animator::addParameter(std::string name, bool value) {
    if (name.empty() || findParameter(name) >= 0) {
        Log::error(owner() + ": the parameter \"" + name + "\" is empty or already there");
        return false;
    }
    parameters_.push_back(Parameter{std::move(name), value});
    return true;
}

// kAnyState is refused because addTransition reads it as a wildcard, so a state of that name could
// never be given as a source.
bool Animator::addState(std::string name) {
    if (name.empty() || name == kAnyState || findState(name) >= 0) {
        Log::error(owner() + ": the state \"" + name + "\" is empty, reserved or already there");
        return false;
    }
    states_.push_back(std::move(name));
    return true;
}

bool Animator::addTransition(std::string_view from, std::string_view to, const std::vector<Condition>& conditions) {
    const int f = from == kAnyState ? -1 : findState(from);
    const int t = findState(to);
    // An f of -1 means either the wildcard or an unknown name, so from is compared again to tell
    // them apart. The wildcard is no valid target, since findState never finds it.
    if ((f < 0 && from != kAnyState) || t < 0) {
        Log::error(owner() + ": a transition from \"" + std::string(from) + "\" to \"" + std::string(to) +
                   "\" names a state that is not there");
        return false;
    }
    // Built locally and stored only once every condition has resolved, so a failed call leaves no
    // partial transition behind.
    Transition transition{f, t, {}};
    for (const Condition& c : conditions) {
        const int p = findParameter(c.parameter);
        if (p < 0) {
            Log::error(owner() + ": a transition from \"" + std::string(from) + "\" to \"" + std::string(to) +
                       "\" tests the parameter \"" + c.parameter + "\" that is not there");
            return false;
        }
        transition.checks.push_back(Check{static_cast<std::size_t>(p), c.value});
    }
    transitions_.push_back(std::move(transition));
    return true;
}

// Remembering the name keeps a lookup repeated every frame from flooding the log. warned_ is
// mutable so that the const getBool can record it too.
void Animator::unknownParameter(std::string_view name) const {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::error(owner() + ": there is no parameter \"" + std::string(name) + "\"");
}

void Animator::setBool(std::string_view name, bool value) {
    const int p = findParameter(name);
    if (p < 0) return unknownParameter(name);
    parameters_[static_cast<std::size_t>(p)].value = value;
}

bool Animator::getBool(std::string_view name) const {
    const int p = findParameter(name);
    if (p < 0) {
        unknownParameter(name);
        return false;
    }
    return parameters_[static_cast<std::size_t>(p)].value;
}

bool Animator::hasParameter(std::string_view name) const { return findParameter(name) >= 0; }

// The view points into states_, so adding a state can invalidate it.
std::string_view Animator::currentState() const {
    return states_.empty() ? std::string_view{} : std::string_view(states_[static_cast<std::size_t>(current_)]);
}

// No conditions are tested here, but the next update starts from the new state and may leave it
// again.
void Animator::play(std::string_view state) {
    const int s = findState(state);
    if (s < 0) {
        Log::error(owner() + ": there is no state \"" + std::string(state) + "\" to play");
        return;
    }
    current_ = s;
}

void Animator::update() {
    for (const Transition& t : transitions_) {
        if (t.from >= 0 ? t.from != current_ : t.to == current_) continue;
        // An empty list of checks counts as holding, so a transition without conditions fires as
        // soon as its turn comes.
        const bool holds = std::all_of(t.checks.begin(), t.checks.end(),
                                       [this](const Check& c) { return parameters_[c.parameter].value == c.value; });
        if (!holds) continue;
        current_ = t.to;
        // Without this return, later transitions would be tested against the new state, and A to B
        // to C could run within one update.
        return;
    }
}

}  // namespace engine
