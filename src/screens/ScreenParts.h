// Small helpers the upgrade screens share: the widgets they drive are kept
// as ChildRefs (so a copy made from a template drives its own), and these
// read and write them without repeating the null checks.
#pragma once

#include <string>
#include <string_view>

#include "engine/SceneObject.h"
#include "ui/Button.h"
#include "ui/ChildRef.h"
#include "ui/Image.h"
#include "ui/Messages.h"
#include "ui/ProgressIndicator.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace PassengerOrvellan::screens {

// A widget the screen shows and hides as a whole (every widget has a rectangle).
using ObjectRef = ui::ChildRef<ui::RectTransform>;

// A game-event subscription a component keeps; a copy of the component (a
// page made from its template) listens on its own, so the copy starts empty.
struct Listening {
    ui::GameEvents::Subscription subscription;
    Listening() = default;
    Listening(const Listening&) {}
    Listening& operator=(const Listening&) {
        subscription.reset();
        return *this;
    }
    void operator=(ui::GameEvents::Subscription s) { subscription = std::move(s); }
    void reset() { subscription.reset(); }
};

// A message subscription a component keeps; a copy listens on its own, so it starts empty.
struct MessageListening {
    ui::Messages::Subscription subscription;
    MessageListening() = default;
    MessageListening(const MessageListening&) {}
    MessageListening& operator=(const MessageListening&) {
        subscription.reset();
        return *this;
    }
    void operator=(ui::Messages::Subscription s) { subscription = std::move(s); }
    void reset() { subscription.reset(); }
};

inline engine::SceneObject* objectOf(const ObjectRef& ref, const engine::SceneObject& owner) {
    ui::RectTransform* r = ref.get(owner);
    return r ? &r->sceneObject() : nullptr;
}

inline void setActive(const ObjectRef& ref, const engine::SceneObject& owner, bool active) {
    if (engine::SceneObject* o = objectOf(ref, owner)) o->setActive(active);
}

inline bool isActive(const ObjectRef& ref, const engine::SceneObject& owner) {
    engine::SceneObject* o = objectOf(ref, owner);
    return o && o->activeSelf();
}

// Writes the text only when it changed (a text change lays the text out again).
inline void setText(const ui::ChildRef<ui::Text>& ref, const engine::SceneObject& owner, std::string_view text) {
    if (ui::Text* t = ref.get(owner); t && t->text() != text) t->setText(std::string(text));
}

inline std::string textOf(const ui::ChildRef<ui::Text>& ref, const engine::SceneObject& owner) {
    ui::Text* t = ref.get(owner);
    return t ? t->text() : std::string();
}

// The centre of a widget in interface pixels, as of the last layout.
inline ui::Vec2 centreOf(const engine::SceneObject* o) {
    const ui::RectTransform* r = o ? o->getComponent<ui::RectTransform>() : nullptr;
    return r ? r->screenRect().center() : ui::Vec2{0.0f};
}

inline void sendGameEvent(std::string_view name, engine::SceneObject* source = nullptr) {
    ui::UserInterface::get().events().send(name, source);
}

// A text of the string table with "{0}" replaced by the value ("Serve {0}
// passengers" and 20: "Serve 20 passengers").
inline std::string withArgument(std::string text, std::string_view value) {
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    return text;
}

inline void setProgress(const ui::ChildRef<ui::ProgressIndicator>& ref, const engine::SceneObject& owner, float max,
                        float value) {
    if (ui::ProgressIndicator* p = ref.get(owner)) {
        if (p->maxValue() != max) p->setMaxValue(max);
        if (p->value() != value) p->setValue(value);
    }
}

inline void setInteractable(const ui::ChildRef<ui::Button>& ref, const engine::SceneObject& owner, bool on) {
    if (ui::Button* b = ref.get(owner); b && b->interactable() != on) b->setInteractable(on);
}

// Whether a screen or popup is in the game: a view of that name made by the
// files with something on it (the screens of features still to come are
// empty placeholders, and a button that would open one stays hidden).
inline bool screenInGame(std::string_view category, std::string_view name) {
    const ui::View* v = ui::UserInterface::get().views().find(category, name);
    return v && !v->sceneObject().children().empty();
}

}  // namespace PassengerOrvellan::screens
