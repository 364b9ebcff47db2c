// The one-pass reader: a stream laid out exactly as the writer lays it out
// (every save of ours and of .NET's formatter) read straight into the record.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "progress/save/SavedGameData.h"

namespace Core::Utilities::Nrbf::detail {

// The record, or nothing when the stream is in another shape or is one the
// reader of any order would refuse (which then says why).
std::optional<SavedGameData> readInOrder(std::span<const std::uint8_t> bytes);
// The same into a record read before, its storage reused; false (the record
// then holds part of the stream) where readInOrder gives nothing.
bool readInOrder(std::span<const std::uint8_t> bytes, SavedGameData& into);

}  // namespace Core::Utilities::Nrbf::detail
