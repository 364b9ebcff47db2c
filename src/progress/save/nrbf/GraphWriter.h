// The writer: the record as the .NET formatter lays out its object graph.
#pragma once

#include <cstdint>
#include <vector>

#include "progress/save/SavedGameData.h"

namespace Core::Utilities::Nrbf::detail {

// Appends the whole stream of the record to out (which is empty).
void writeGraph(const SavedGameData& record, std::vector<std::uint8_t>& out);

}  // namespace Core::Utilities::Nrbf::detail
