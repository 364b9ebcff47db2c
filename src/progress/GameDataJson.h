// The progress record as a JSON object, the way the game-data report carries
// it: every field in declaration order, integers and floats as numbers, the
// money as its decimal text, booleans as true/false, the domains as nested
// objects and the lists as arrays.
#pragma once

#include <nlohmann/json.hpp>

#include "progress/GameDataDomain.h"

namespace Core::Utilities {

nlohmann::ordered_json toJson(const GameDataDomain& record);

}  // namespace Core::Utilities
