// The interface's translator (ui::Translator) over the game's string table:
// every "text_<digits>" key in a text is replaced by its translation, as
// LocalizationCom does for a text placed in the scene.
#pragma once

#include <string>
#include <string_view>

#include "ui/Translator.h"

namespace PassengerOrvellan {

class TextTableTranslator final : public ui::Translator {
public:
    // Reads TextManager::instance() at each translation, so a language
    // change shows at the interface's next retranslate().
    std::string translate(std::string_view text) const override;
};

}  // namespace PassengerOrvellan
