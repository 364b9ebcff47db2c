#include "ui/Button.h"

#include "engine/Time.h"
#include "ui/DrawList.h"
#include "ui/SoundManager.h"
#include "ui/Text.h"

namespace ui {

// Does nothing when the button has no label text.
void Button::setLabel(std::string text) {
    if (Text* t = labelText()) t->setText(std::move(text));
}

// A release and a call from code both end here, so the takesPress() check and the sound apply to
// both.
void Button::click() {
    if (!takesPress()) return;
    if (!clickSound.empty()) SoundManager::instance().play(clickSound);
    onClick.emit();
}

void Button::onPress(const PointerEvent&) {
    pressFrame_ = engine::Time::frameCount();
    held_ = 0.0f;
    nextFire_ = longPressDelay;
    interval_ = repeatInterval;
    longPresses_ = 0;
    onPointerDown.emit();
}

void Button::onRelease(const PointerEvent&, bool isClick) {
    onPointerUp.emit();
    if (isClick && (longPresses_ == 0 || clickAfterLongPress)) click();
}

void Button::update() {
    if (!pressed() || onLongPress.empty()) return;
    // The delta time of the press frame belongs to the time before the press, so counting starts
    // one frame later.
    if (engine::Time::frameCount() == pressFrame_) return;
    held_ += engine::Time::unscaledDeltaTime();
    if (held_ < nextFire_) return;
    ++longPresses_;
    if (repeatInterval > 0.0f) {
        // The next fire counts from this one, so a long frame never fires a burst.
        nextFire_ = held_ + interval_;
        // From 0.5 towards 0.1 with a shrink of 0.5, the intervals run 0.5, 0.3, 0.2.
        interval_ += (shortestRepeatInterval - interval_) * repeatShrink;
    } else {
        // Out of reach for held_, so this press fires no more.
        nextFire_ = 1e30f;
    }
    onLongPress.emit();
}

void Button::describe(DrawItem& item) const {
    item.kind = DrawKind::Button;
    item.state = state();
}

}  // namespace ui
