/*
 * Resolves a text asset's name before loading it, so that an unknown name and an unreadable file
 * give different errors.
 */
#include "content/ContentError.h"

#include "engine/Resources.h"

namespace PassengerOrvellan {

ContentText ReadContentText(std::string_view resourceName) {
    std::string path = engine::Resources::resolve(resourceName);
    // There is no path to report, so the message joins the assets root and the name.
    if (path.empty()) {
        throw ContentError(engine::Resources::root() + "/" + std::string(resourceName),
                           "missing: no text asset of this name in the assets folder or its subfolders");
    }
    std::optional<std::string> text = engine::Resources::loadText(resourceName);
    if (!text) throw ContentError(path, "cannot be read");
    return ContentText{std::move(path), std::move(*text)};
}

}  // namespace PassengerOrvellan
