/*
 * Pages are the children not marked destroyed, counted afresh on each call, so indices shift when
 * an earlier child goes. Stepping goes through showPage(), which hides the old page, shows the new
 * one and emits. start() sets every page's state without emitting.
 */
#include "ui/Pager.h"

#include "engine/SceneObject.h"
#include "ui/View.h"

namespace ui {

std::size_t Pager::pageCount() const {
    std::size_t n = 0;
    for (auto* c : sceneObject().children()) n += c->destroyed() ? 0 : 1;
    return n;
}

engine::SceneObject* Pager::page(std::size_t index) const {
    for (auto* c : sceneObject().children()) {
        if (c->destroyed()) continue;
        if (index-- == 0) return c;
    }
    return nullptr;
}

void Pager::setShown(engine::SceneObject& page, bool shown) {
    if (auto* v = page.getComponent<View>())
        shown ? v->show() : v->hide();
    else
        page.setActive(shown);
}

void Pager::start() {
    const auto n = static_cast<int>(pageCount());
    if (current_ >= n) current_ = 0;
    for (int i = 0; i < n; ++i) setShown(*page(i), i == current_);
}

void Pager::showPage(int index) {
    const auto n = static_cast<int>(pageCount());
    if (index < 0 || index >= n) return;
    // Showing the current page again hides nothing but still emits.
    if (index != current_)
        if (auto* old = page(current_)) setShown(*old, false);
    current_ = index;
    setShown(*page(index), true);
    onPageChanged.emit(index);
}

void Pager::next() {
    const auto n = static_cast<int>(pageCount());
    if (n < 2) return;
    showPage((current_ + 1) % n);
}

void Pager::previous() {
    const auto n = static_cast<int>(pageCount());
    if (n < 2) return;
    // Adding n keeps the remainder from going negative: from page 0 of 3, (0 + 3 - 1) % 3 is 2.
    showPage((current_ + n - 1) % n);
}

}  // namespace ui
