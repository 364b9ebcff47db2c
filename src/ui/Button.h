// A button: click, pointer down and up, and a long press that repeats.
//
// A click is a press released over the button. Held for longPressDelay
// seconds (real time) the button fires onLongPress, then again after each
// repeat interval: the interval starts at repeatInterval and closes the gap
// to shortestRepeatInterval by the fraction repeatShrink at every repeat
// (0 keeps it steady), at most once a frame. A release after a long press
// fired gives no click unless clickAfterLongPress is set. Without a
// long-press listener there is no long press.
#pragma once

#include <string>
#include <string_view>

#include "ui/ChildRef.h"
#include "ui/Selectable.h"
#include "ui/Signal.h"
#include "ui/Text.h"

namespace ui {

class Button : public engine::Cloneable<Button, Selectable> {
public:
    Signal<> onClick;
    Signal<> onPointerDown;
    Signal<> onPointerUp;
    Signal<> onLongPress;

    float longPressDelay = 0.5f;
    float repeatInterval = 0.1f;  // 0: fires once per press
    float shortestRepeatInterval = 0.1f;
    float repeatShrink = 0.0f;
    bool clickAfterLongPress = false;
    // The sound the sound manager plays on a click (empty: none).
    std::string clickSound;

    // The text that shows the button's label (a child "Text" unless set).
    ChildRef<Text> label{"Text"};
    Text* labelText() const { return label.get(sceneObject()); }
    // Writes the label, when the button has one.
    void setLabel(std::string text);

    // Clicks the button as a tap would (when it is interactable and active).
    void click();
    // Long presses fired during the current (or last) press.
    int longPressCount() const { return longPresses_; }

    void update() override;
    void describe(DrawItem& item) const override;
    std::string_view typeName() const override { return "Button"; }

protected:
    void onPress(const PointerEvent& e) override;
    void onRelease(const PointerEvent& e, bool click) override;

private:
    long pressFrame_ = -1;   // the frame the press came in (its time was spent before it)
    float held_ = 0.0f;      // seconds since the press
    float nextFire_ = 0.0f;  // held time of the next long-press fire
    float interval_ = 0.0f;  // the interval after the next fire
    int longPresses_ = 0;
};

}  // namespace ui
