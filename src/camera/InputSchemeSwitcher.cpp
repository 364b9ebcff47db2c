/*
 * Gathers the schemes once at start, then hands control from one to the next, at most once per
 * update.
 */
#include "camera/InputSchemeSwitcher.h"

#include "engine/Log.h"

namespace PassengerOrvellan {

void InputSchemeSwitcher::start() {
    m_InputSchemes.clear();
    m_DefaultScheme = {};
    m_CurrentScheme = {};
    for (InputScheme* scheme : sceneObject().getComponentsInChildren<InputScheme>()) {
        m_InputSchemes.emplace_back(scheme);
        scheme->Deactivate(nullptr);
        // If several schemes claim to be the default, the last one found wins.
        if (scheme->isDefault()) m_DefaultScheme = scheme;
    }
    InputScheme* chosen = m_DefaultScheme.get();
    if (!chosen) {
        engine::Log::error("[InputSchemeSwitcher] Default scheme not set.");
        return;
    }
    chosen->Activate(nullptr);
    m_CurrentScheme = chosen;
}

void InputSchemeSwitcher::update() {
    for (const auto& ref : m_InputSchemes) {
        InputScheme* scheme = ref.get();
        if (!scheme || scheme->enabled() || !scheme->shouldActivate()) continue;
        InputScheme* previous = m_CurrentScheme.get();
        // The old scheme goes off before the new one comes on, so the two never handle input
        // together.
        if (previous) previous->Deactivate(scheme);
        scheme->Activate(previous);
        m_CurrentScheme = scheme;
        return;
    }
}

}  // namespace PassengerOrvellan
