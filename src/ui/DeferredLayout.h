// The interface's layout put off until it is read. A headless run draws
// nothing, so laying every canvas out each frame would be work nobody sees;
// there the interface only notes that a layout is due
// (UserInterface::setLayoutOnDemand), and whatever reads a result of it (a
// widget's rectangle, a hit test, the draw list) calls settleLayout() first,
// which lays out then. Everywhere else no layout is ever due and the check is
// one load.
#pragma once

namespace ui {

class UserInterface;

namespace detail {
inline UserInterface* dueLayout = nullptr;  // the interface whose layout is due, if any
void runDueLayout();
}  // namespace detail

// Lays the interface out now if its layout was put off.
inline void settleLayout() {
    if (detail::dueLayout) detail::runDueLayout();
}

}  // namespace ui
