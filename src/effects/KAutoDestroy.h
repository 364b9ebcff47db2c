// Removes its own object destroyAfterTime seconds after its first frame.
#pragma once

#include "engine/Component.h"

namespace PassengerOrvellan {

class KAutoDestroy : public engine::Cloneable<KAutoDestroy> {
public:
    float destroyAfterTime = 1.0f;

    void start() override;
    std::string_view typeName() const override { return "KAutoDestroy"; }
};

}  // namespace PassengerOrvellan
