/*
 * Keeps plain pointers to the views in the order they registered, plus the names of the exclusive
 * categories. Views add themselves in onCreate, remove themselves in onDestroy and call showing
 * just before they show. Hiding goes back through View::hide, whose listeners can change the list
 * during a loop.
 */
#include "ui/ViewRegistry.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "ui/View.h"

namespace ui {

namespace {
// A view whose object is on its way out (destroyed this frame, freed at its end) is no longer found.
bool gone(const View* v) { return v->sceneObject().destroyed(); }
}  // namespace

View* ViewRegistry::find(std::string_view category, std::string_view name) const {
    for (View* v : views_)
        if (!gone(v) && v->category == category && v->name() == name) return v;
    return nullptr;
}

bool ViewRegistry::showView(std::string_view category, std::string_view name) {
    View* v = find(category, name);
    if (!v) {
        engine::Log::error("UI: no view \"" + std::string(name) + "\" in category \"" + std::string(category) + "\"");
        return false;
    }
    // True means the view was found, not that anything changed: show does nothing on a view
    // already visible.
    v->show();
    return true;
}

bool ViewRegistry::hideView(std::string_view category, std::string_view name) {
    View* v = find(category, name);
    if (!v) {
        engine::Log::error("UI: no view \"" + std::string(name) + "\" in category \"" + std::string(category) + "\"");
        return false;
    }
    v->hide();
    return true;
}

void ViewRegistry::hideCategory(std::string_view category) {
    // By index: hiding runs listeners, which may make or drop views.
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (!gone(views_[i]) && views_[i]->category == category) views_[i]->hide();
}

std::vector<View*> ViewRegistry::visibleViews(std::string_view category) const {
    std::vector<View*> out;
    for (View* v : views_)
        if (!gone(v) && v->category == category && v->isVisible()) out.push_back(v);
    return out;
}

void ViewRegistry::setExclusive(std::string_view category, bool exclusive) {
    auto it = std::find(exclusive_.begin(), exclusive_.end(), category);
    // Switching a category to exclusive hides nothing by itself; the rule takes effect the next
    // time one of its views shows.
    if (exclusive && it == exclusive_.end()) exclusive_.emplace_back(category);
    if (!exclusive && it != exclusive_.end()) exclusive_.erase(it);
}

bool ViewRegistry::isExclusive(std::string_view category) const {
    return std::find(exclusive_.begin(), exclusive_.end(), category) != exclusive_.end();
}

void ViewRegistry::add(View& view) {
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) views_.push_back(&view);
}

void ViewRegistry::remove(View& view) { std::erase(views_, &view); }

void ViewRegistry::showing(View& view) {
    // Views without a category never hide each other.
    if (view.category.empty() || !isExclusive(view.category)) return;
    // By index for the same reason as in hideCategory. The others count as hidden as soon as hide
    // is called, though their hide animations may still play while the new view appears.
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (views_[i] != &view && !gone(views_[i]) && views_[i]->category == view.category) views_[i]->hide();
}

}  // namespace ui
