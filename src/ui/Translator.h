// The seam through which texts are translated: the game plugs its string
// tables in (content/TextTableTranslator), tests a table of their own.
#pragma once

#include <string>
#include <string_view>

namespace ui {

class Translator {
public:
    virtual ~Translator() = default;
    // The text with every key in it replaced by its translation.
    virtual std::string translate(std::string_view text) const = 0;
};

}  // namespace ui
