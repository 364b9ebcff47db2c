#include "content/LocalizationCom.h"

#include "content/TextManager.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/ProgressIndicator.h"
#include "ui/Text.h"

namespace PassengerOrvellan {

namespace {
constexpr std::string_view kKeyPrefix = "text_";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string LocalizationCom::Localize(std::string_view text, const TextManager& texts) {
    // One forward pass over the text: each key is the longest run of digits
    // after the prefix, so text_1 never eats the start of text_10, and a
    // translation is never scanned again.
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = text.find(kKeyPrefix, pos);
        if (at == std::string_view::npos) break;
        std::size_t end = at + kKeyPrefix.size();
        while (end < text.size() && isDigit(text[end])) ++end;
        if (end == at + kKeyPrefix.size()) {  // "text_" without digits is plain text
            out.append(text.substr(pos, end - pos));
            pos = end;
            continue;
        }
        out.append(text.substr(pos, at - pos));
        out += texts.getString(text.substr(at, end - at));
        pos = end;
    }
    out.append(text.substr(pos));
    return out;
}

void LocalizationCom::start() {
    _text = sceneObject().getComponent<ui::Text>();
    const TextManager& texts = TextManager::instance();
    if (_text == nullptr) {
        engine::Log::error("LocalizationCom: \"" + sceneObject().name() + "\" has no text to localize");
    } else {
        _text->setText(Localize(_text->text(), texts));
        if (texts.language() != "cn" && !_text->resizeTextForBestFit()) _text->setResizeTextForBestFit(isFit);
    }
    if (auto* progress = sceneObject().getComponent<ui::ProgressIndicator>()) {
        if (progress->suffix().starts_with(kKeyPrefix)) progress->setSuffix(texts.getString(progress->suffix()));
    }
}

}  // namespace PassengerOrvellan
