/*
 * Builds the texts and throws the exceptions the pool template needs, outside the template so that
 * they are compiled once for all element types.
 */
#include "util/Pool.h"

#include <cstdio>
#include <stdexcept>

namespace Core::Utilities::detail {

void ThrowMissingFactory() { throw std::invalid_argument("factory"); }

void ThrowGrowFailed() { throw std::logic_error("Failed to grow pool"); }

void ThrowNotInPool(const std::string& item, const std::string& pool) {
    throw std::invalid_argument("Trying to return an item to a pool that does not contain it: " + item + ", " + pool);
}

std::string DescribeAddress(const void* address) {
    if (!address) return "null";
    // Room for "0x", two hex digits per pointer byte and the closing null: 19 characters with
    // 8-byte pointers.
    char text[2 + 2 * sizeof(void*) + 1];
    std::snprintf(text, sizeof text, "%p", address);
    return text;
}

std::string DescribeCounts(const char* kind, std::size_t made, std::size_t available) {
    return std::string(kind) + " (" + std::to_string(made) + " made, " + std::to_string(available) + " available)";
}

}  // namespace Core::Utilities::detail
