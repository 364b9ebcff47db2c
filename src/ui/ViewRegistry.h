// Every view of the scene, found by category and name. Names may change at
// run time ("facility_child_view_" + id), so a lookup reads the views' names
// as they are now. In an exclusive category at most one view is visible:
// showing one hides the others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ui {

class View;

class ViewRegistry {
public:
    // The first view of that category and name (in the order they were made), or null.
    View* find(std::string_view category, std::string_view name) const;
    // False (with an error line) when there is no such view.
    bool showView(std::string_view category, std::string_view name);
    bool hideView(std::string_view category, std::string_view name);
    // Hides every view of the category.
    void hideCategory(std::string_view category);
    // Visible views of the category, in the order they were made.
    std::vector<View*> visibleViews(std::string_view category) const;

    void setExclusive(std::string_view category, bool exclusive = true);
    bool isExclusive(std::string_view category) const;

    const std::vector<View*>& all() const { return views_; }

private:
    friend class View;
    void add(View& view);
    void remove(View& view);
    // A view is about to show: hides the others of an exclusive category.
    void showing(View& view);

    std::vector<View*> views_;
    std::vector<std::string> exclusive_;
};

}  // namespace ui
