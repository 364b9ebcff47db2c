// A pager: one page at a time out of the children of its object, stepped
// forwards and backwards (past the last page back to the first, and the
// other way round). A page with a View is shown and hidden through it (so
// its animations play); a plain page is switched on and off.
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/Component.h"
#include "ui/Signal.h"

namespace engine {
class SceneObject;
}

namespace ui {

class Pager : public engine::Cloneable<Pager> {
public:
    Signal<int> onPageChanged;

    std::size_t pageCount() const;
    int currentPage() const { return current_; }
    engine::SceneObject* page(std::size_t index) const;

    // Shows the page and hides the one shown before; nothing for an index out of range.
    void showPage(int index);
    // Nothing with fewer than two pages.
    void next();
    void previous();

    void start() override;
    std::string_view typeName() const override { return "Pager"; }

private:
    static void setShown(engine::SceneObject& page, bool shown);
    int current_ = 0;
};

}  // namespace ui
