/*
 * Passes interface texts through the same key replacement as scene texts, using the current string
 * table.
 */
#include "content/TextTableTranslator.h"

#include "content/LocalizationCom.h"
#include "content/TextManager.h"

namespace PassengerOrvellan {

std::string TextTableTranslator::translate(std::string_view text) const {
    return LocalizationCom::Localize(text, TextManager::instance());
}

}  // namespace PassengerOrvellan
