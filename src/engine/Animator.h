// Animation controllers as the game drives them: named boolean parameters and
// named states joined by transitions that fire on parameter conditions. There
// are no clips here; the state is what the drawing and the game read.
//
// Every frame (update) the animator takes at most one transition: the first,
// in the order they were added, that leaves the current state (or any state,
// kAnyState) and whose conditions all hold. A transition from any state never
// leads back into the state it would leave.
//
// A parameter name the controller does not have is said once in the log per
// animator and name; setBool then does nothing and getBool reads false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator : public Cloneable<Animator> {
public:
    static constexpr std::string_view kAnyState = "*";

    struct Condition {
        std::string parameter;
        bool value = true;
    };

    // Building the controller (the scene file's reader, or code). The first
    // state added is the entry state, current from the start. Each returns
    // false, with an error line, when a name is empty, taken or unknown.
    bool addParameter(std::string name, bool value = false);
    bool addState(std::string name);
    bool addTransition(std::string_view from, std::string_view to, const std::vector<Condition>& conditions);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // The current state's name, empty when the controller has no states.
    std::string_view currentState() const;
    bool isInState(std::string_view name) const { return !states_.empty() && currentState() == name; }
    // Jumps to a state at once; an unknown name is an error line and changes nothing.
    void play(std::string_view state);

    const std::vector<std::string>& states() const { return states_; }

    std::string_view typeName() const override { return "Animator"; }
    void update() override;

private:
    struct Parameter {
        std::string name;
        bool value;
    };
    struct Check {
        std::size_t parameter;
        bool value;
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<Check> checks;
    };
    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    void unknownParameter(std::string_view name) const;
    std::string owner() const;

    std::vector<Parameter> parameters_;
    std::vector<std::string> states_;
    std::vector<Transition> transitions_;
    int current_ = 0;
    mutable std::vector<std::string> warned_;  // unknown names already said
};

}  // namespace engine
