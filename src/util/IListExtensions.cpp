/*
 * Holds the non-template parts of the list operations: the errors, the shared random source and
 * the index stepping. Weighted selection and seeding use the same generator, so each draw advances
 * one common sequence.
 */
#include "util/IListExtensions.h"

#include <limits>
#include <stdexcept>

namespace Core::Extensions {

namespace detail {
void ThrowWeightSumNotPositive() { throw std::invalid_argument("WeightSum should be a positive value"); }
void ThrowEmptySelection() { throw std::logic_error("Cannot perform selection on an empty collection"); }
void ThrowSelectionExceeded() {
    throw std::out_of_range("Weighted selection exceeded indexable range. Is your weightSum correct?");
}
}  // namespace detail

engine::Random& IListExtensions::SharedRandom() { return engine::Random::shared(); }

void IListExtensions::SeedSharedRandom(std::uint64_t seed) { SharedRandom().seed(seed); }

// Needs a positive bound, which WeightedSelectionIndex checks before calling.
long long IListExtensions::DrawBelow(long long bound) {
    if (bound <= std::numeric_limits<int>::max()) return SharedRandom().range(0, static_cast<int>(bound));
    // Sums beyond the int range: two draws combined, then reduced (tiny bias, never out of range).
    const auto wide = (static_cast<unsigned long long>(SharedRandom().nextU32()) << 32) | SharedRandom().nextU32();
    return static_cast<long long>(wide % static_cast<unsigned long long>(bound));
}

// With count 3 and index 2, wrapping gives 0 and true; otherwise index stays 2 and the result is
// false.
bool IListExtensions::StepNext(int count, int& index, bool wrap) {
    if (count <= 0) return false;
    ++index;
    if (index >= count) {
        index = wrap ? 0 : count - 1;
        return wrap;
    }
    // Still negative after the step: -5 becomes -4, then 0.
    if (index < 0) index = 0;
    return true;
}

bool IListExtensions::StepPrev(int count, int& index, bool wrap) {
    if (count <= 0) return false;
    --index;
    if (index < 0) {
        index = wrap ? count - 1 : 0;
        return wrap;
    }
    // With count 3, index 7 steps to 6, then lands on 2.
    if (index >= count) index = count - 1;
    return true;
}

}  // namespace Core::Extensions
