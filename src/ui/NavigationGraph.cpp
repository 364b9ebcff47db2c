/*
 * Game events arrive in heard(), which picks a transition and calls goTo() or back(); both end in
 * enter(), which switches views and then announces the node. Only goTo() records history, so
 * stepping back adds no entries. Before attach(), nodes can be entered but no views change.
 */
#include "ui/NavigationGraph.h"

#include "engine/Log.h"
#include "ui/ViewRegistry.h"

namespace ui {

const NavigationNode* NavigationGraph::node(std::string_view name) const {
    for (const auto& n : nodes_)
        if (n.name == name) return &n;
    return nullptr;
}

void NavigationGraph::attach(GameEvents& events, ViewRegistry& views) {
    views_ = &views;
    listening_ = events.listenAll([this](const GameEvent& e) { heard(e); });
}

void NavigationGraph::heard(const GameEvent& e) {
    for (const auto& t : transitions_) {
        // The first match ends the search, even if its move then fails.
        if (t.event != e.name || (!t.from.empty() && t.from != current_)) continue;
        if (t.back)
            back();
        else
            goTo(t.to);
        return;
    }
}

bool NavigationGraph::goTo(std::string_view name) {
    const NavigationNode* n = node(name);
    if (!n) {
        engine::Log::error("UI: navigation graph \"" + name_ + "\" has no node \"" + std::string(name) + "\"");
        return false;
    }
    // Entering the current node again adds no history; past the limit the oldest entry is dropped.
    if (!current_.empty() && current_ != name) {
        history_.push_back(current_);
        if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
    }
    enter(*n);
    return true;
}

bool NavigationGraph::back() {
    // Entries whose node cannot be found are discarded on the way back.
    while (!history_.empty()) {
        std::string previous = std::move(history_.back());
        history_.pop_back();
        if (const NavigationNode* n = node(previous)) {
            enter(*n);
            return true;
        }
    }
    return false;
}

void NavigationGraph::enter(const NavigationNode& n) {
    current_ = n.name;
    if (views_) {
        // Hiding comes first, so a view in both lists gets the show call last.
        for (const auto& v : n.hide) views_->hideView(v.category, v.name);
        for (const auto& v : n.show) views_->showView(v.category, v.name);
    }
    onNodeEntered.emit(current_);
}

}  // namespace ui
