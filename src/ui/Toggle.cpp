/*
 * Keeps a switch's state, mark and group in step. A change goes through setIsOn, which stores the
 * state, shows or hides the mark, has the group switch its other toggles off, then tells
 * listeners. The group calls setIsOn(false) on those, and as switching off never goes back to the
 * group, the recursion ends there.
 */
#include "ui/Toggle.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "ui/DrawList.h"

namespace ui {

void Toggle::setIsOn(bool on, bool notify) {
    if (on_ == on) return;
    on_ = on;
    showMark();
    // The others go off first, and with notification even when notify is false here, so their
    // listeners hear false before this toggle's hear true.
    if (on && group_) group_->switchedOn(*this);
    if (notify) onValueChanged.emit(on);
}

void Toggle::start() { showMark(); }

void Toggle::onCreate() {
    Selectable::onCreate();
    // A copy made from a template joins the group of the original.
    if (ToggleGroup* g = group_.get() ? group_.get() : startGroup.get()) setGroup(g);
}

void Toggle::setGroup(ToggleGroup* group) {
    group_ = group;
    if (!group) return;
    auto& list = group->toggles_;
    std::erase_if(list, [](const engine::ComponentRef<Toggle>& t) { return !t; });
    if (std::none_of(list.begin(), list.end(),
                     [this](const engine::ComponentRef<Toggle>& t) { return t.get() == this; }))
        list.push_back(this);
    if (on_) group->switchedOn(*this);
}

void Toggle::showMark() {
    // A mark on the toggle's own object is left alone, as deactivating it would take the toggle
    // with it.
    if (Graphic* mark = checkmark.get(sceneObject()); mark && &mark->sceneObject() != &sceneObject())
        mark->sceneObject().setActive(on_);
}

void Toggle::onRelease(const PointerEvent&, bool click) {
    if (!click) return;
    if (on_ && group_ && !group_->allowSwitchOff) return;
    setIsOn(!on_);
}

void Toggle::describe(DrawItem& item) const {
    item.kind = DrawKind::Toggle;
    item.state = state();
    item.on = on_;
}

Toggle* ToggleGroup::activeToggle() const {
    for (const auto& t : toggles_)
        if (t && t->group() == this && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::switchedOn(Toggle& toggle) {
    // By index: a listener of a toggle switched off may add toggles to the group.
    for (std::size_t i = 0, n = toggles_.size(); i < n; ++i) {
        Toggle* t = toggles_[i].get();
        // A toggle that changed groups stays in this list, so its present group is checked too.
        if (t && t != &toggle && t->group() == this) t->setIsOn(false);
    }
}

}  // namespace ui
