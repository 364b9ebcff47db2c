// The reader of any order: pass 1 reads every record into a flat table, pass 2
// builds the record from the root, checking every reference against the
// layout. It takes any stream the format allows for these classes and names
// the fault of every other.
#pragma once

#include <cstdint>
#include <span>

#include "progress/save/NrbfCodec.h"

namespace Core::Utilities::Nrbf::detail {

DecodeResult readAnyOrder(std::span<const std::uint8_t> bytes);

}  // namespace Core::Utilities::Nrbf::detail
