// The colours of the skins: passengers (skin index 0 to 11), cars (0 to 9)
// and the stage models of facility vehicles (by stage number), read from
// assets/skins.json once per run. A skin is a child object of the passenger
// or vehicle; showing it gives its body the skin's colour: the shapes on the
// skin object and on its children named "Body" (a fuselage or a hull turned
// on its own). The other parts (a head, windows, wheels) keep theirs. A
// missing or damaged file logs one error and leaves the shapes as authored.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/Shape.h"
#include "util/SingletonBase.h"

namespace engine {
class SceneObject;
}

namespace PassengerOrvellan {

struct SkinColours {
    std::vector<engine::Colour> passengers;
    std::vector<engine::Colour> cars;
    std::vector<engine::Colour> vehicleStages;

    // Reads a palette text; none (with the reason in the log) when it is damaged.
    static std::optional<SkinColours> parse(std::string_view text);
};

class SkinPalette : public Core::Utilities::SingletonBase<SkinPalette> {
public:
    const SkinColours& colours() const { return colours_; }

    // Gives the skin's body the colour of entry index; no entry leaves it unchanged.
    static void Paint(engine::SceneObject& skin, const std::vector<engine::Colour>& colours, int index);

private:
    friend class Core::Utilities::SingletonBase<SkinPalette>;
    SkinPalette() = default;
    void Init();

    SkinColours colours_;
};

}  // namespace PassengerOrvellan
