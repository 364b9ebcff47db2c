// A navigation graph ("TransportGraphController"): its nodes are screens,
// each a set of views to show and views to hide; its transitions say which
// game event leads from which node (or from any) to which node, or back to
// the node before. The graph listens to the game events once attached and
// follows the first transition, in the order given, that matches the event.
// The data comes from the screens' files (UiLoader); nothing of it is code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/GameEvents.h"
#include "ui/Signal.h"

namespace ui {

class ViewRegistry;

struct ViewId {
    std::string category;
    std::string name;
    bool operator==(const ViewId&) const = default;
};

struct NavigationNode {
    std::string name;
    std::vector<ViewId> show;
    std::vector<ViewId> hide;
};

struct NavigationTransition {
    std::string from;  // empty: from any node
    std::string event;
    std::string to;     // the node to go to, unless back
    bool back = false;  // to the node before
};

class NavigationGraph {
public:
    explicit NavigationGraph(std::string name) : name_(std::move(name)) {}
    NavigationGraph(const NavigationGraph&) = delete;
    NavigationGraph& operator=(const NavigationGraph&) = delete;

    const std::string& name() const { return name_; }
    void addNode(NavigationNode node) { nodes_.push_back(std::move(node)); }
    void addTransition(NavigationTransition t) { transitions_.push_back(std::move(t)); }
    const NavigationNode* node(std::string_view name) const;
    const std::vector<NavigationNode>& nodes() const { return nodes_; }
    const std::vector<NavigationTransition>& transitions() const { return transitions_; }

    // Starts listening to the events and showing the nodes' views.
    void attach(GameEvents& events, ViewRegistry& views);
    bool isInitialized() const { return views_ != nullptr; }

    // Enters the node (false, with an error line, for an unknown one); the
    // node left is remembered for back().
    bool goTo(std::string_view node);
    // Returns to the node before; false when there is none.
    bool back();
    const std::string& current() const { return current_; }
    std::size_t historySize() const { return history_.size(); }

    // After a node is entered.
    Signal<const std::string&> onNodeEntered;

private:
    void heard(const GameEvent& e);
    void enter(const NavigationNode& node);

    static constexpr std::size_t kHistoryLimit = 32;
    std::string name_;
    std::vector<NavigationNode> nodes_;
    std::vector<NavigationTransition> transitions_;
    std::string current_;
    std::vector<std::string> history_;
    ViewRegistry* views_ = nullptr;
    GameEvents::Subscription listening_;
};

}  // namespace ui
