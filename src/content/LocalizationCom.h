// Placed beside a UI text: on its first frame it replaces every text key
// ("text_" followed by digits) in the text by its translation, lets the text
// shrink to fit outside Chinese when isFit is set, and translates the suffix
// of a progress indicator on the same object.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace ui {
class Text;
}

namespace PassengerOrvellan {

class TextManager;

class LocalizationCom : public engine::Cloneable<LocalizationCom> {
public:
    bool isFit = false;

    void start() override;
    std::string_view typeName() const override { return "LocalizationCom"; }

    // Every "text_<digits>" in the text replaced by its translation, the rest unchanged.
    static std::string Localize(std::string_view text, const TextManager& texts);

private:
    ui::Text* _text = nullptr;
};

}  // namespace PassengerOrvellan
