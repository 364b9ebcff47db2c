// The writer: the record as the .NET formatter lays out its object graph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "progress/save/SavedGameData.h"

namespace Core::Utilities::Nrbf::detail {

// What a stream asks of the readers: the bytes their tables keep of it
// (charged to their budget, Budget.h) and its longest text.
struct Written {
    std::size_t charged = 0;
    std::size_t longestText = 0;
};

// Appends the whole stream of the record to out (which is empty).
Written writeGraph(const SavedGameData& record, std::vector<std::uint8_t>& out);

}  // namespace Core::Utilities::Nrbf::detail
