// A switch that is on or off: a click flips it. Its mark (a child "Checkmark"
// unless set) shows while it is on. Toggles of one ToggleGroup are tabs: at
// most one is on, and a click on the one that is on keeps it on unless the
// group allows switching all off.
#pragma once

#include <string_view>
#include <vector>

#include "ui/ChildRef.h"
#include "ui/Selectable.h"
#include "ui/Signal.h"

namespace ui {

class ToggleGroup;

class Toggle : public engine::Cloneable<Toggle, Selectable> {
public:
    Signal<bool> onValueChanged;
    ChildRef<Graphic> checkmark{"Checkmark"};
    // The group it joins when it comes to life (a file's "group"); setGroup() changes groups later.
    engine::ComponentRef<ToggleGroup> startGroup;
    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);

    bool isOn() const { return on_; }
    // Switches it; onValueChanged hears of a change when notify is set. In a
    // group, switching one on switches the others off.
    void setIsOn(bool on, bool notify = true);

    void onCreate() override;
    void start() override;
    void describe(DrawItem& item) const override;
    std::string_view typeName() const override { return "Toggle"; }

protected:
    void onPress(const PointerEvent&) override {}
    void onRelease(const PointerEvent& e, bool click) override;

private:
    void showMark();
    bool on_ = false;
    engine::ComponentRef<ToggleGroup> group_;
};

class ToggleGroup : public engine::Cloneable<ToggleGroup> {
public:
    bool allowSwitchOff = false;
    // The toggle of this group that is on, or null.
    Toggle* activeToggle() const;
    std::string_view typeName() const override { return "ToggleGroup"; }

private:
    friend class Toggle;
    void switchedOn(Toggle& toggle);
    std::vector<engine::ComponentRef<Toggle>> toggles_;
};

}  // namespace ui
