// Keeps exactly one input scheme enabled: on its first frame it switches
// every scheme on its object and below it off and the default one on; then,
// every frame, the first disabled scheme that wants to be active takes over.
#pragma once

#include <string_view>
#include <vector>

#include "camera/InputScheme.h"
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace PassengerOrvellan {

class InputSchemeSwitcher : public engine::Component {
public:
    InputScheme* currentScheme() const { return m_CurrentScheme.get(); }
    InputScheme* defaultScheme() const { return m_DefaultScheme.get(); }

    std::string_view typeName() const override { return "InputSchemeSwitcher"; }
    // Collected on the first frame rather than at creation, so schemes on
    // children made after the switcher are found.
    void start() override;
    void update() override;

protected:
    std::vector<engine::ComponentRef<InputScheme>> m_InputSchemes;
    engine::ComponentRef<InputScheme> m_DefaultScheme;
    engine::ComponentRef<InputScheme> m_CurrentScheme;
};

}  // namespace PassengerOrvellan
