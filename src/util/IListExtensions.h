// List operations: weighted random choice, shuffle and cyclic stepping.
//
// The random draws come from the game's one random source, the engine's
// seedable engine::Random::shared() (the list operations' s_SharedRandom is
// that source). The front end seeds it once per run; SeedSharedRandom seeds it
// again, so a run with a seed is repeatable.
//
// Weighted selection with float weights draws u in [0, 1) and walks the list
// with r = u x weightSum; with integer weights r is a uniform integer in
// [0, weightSum). The first element whose weight exceeds r is chosen, each
// skipped weight being taken off r. Errors: weightSum of 0 or less
// (std::invalid_argument "WeightSum should be a positive value"), an empty
// list (std::logic_error "Cannot perform selection on an empty collection"),
// a walk past the end (std::out_of_range "Weighted selection exceeded
// indexable range. Is your weightSum correct?").
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace Core::Extensions {

namespace detail {
[[noreturn]] void ThrowWeightSumNotPositive();
[[noreturn]] void ThrowEmptySelection();
[[noreturn]] void ThrowSelectionExceeded();
}  // namespace detail

class IListExtensions {
public:
    static engine::Random& SharedRandom();
    static void SeedSharedRandom(std::uint64_t seed);

    template <class List, class Weight, class WeightOf>
    requires std::is_arithmetic_v<Weight>
    static int WeightedSelectionIndex(const List& list, Weight weightSum, WeightOf&& weightOf) {
        if (!(weightSum > 0)) detail::ThrowWeightSumNotPositive();
        if (std::empty(list)) detail::ThrowEmptySelection();
        // Integer weights with an integer sum draw an integer r; anything else
        // is a float selection, walked in doubles so rounding cannot carry r past
        // the end when weightSum is the weights' true sum.
        using WeightResult = std::remove_cvref_t<decltype(weightOf(*std::begin(list)))>;
        constexpr bool kIntegral = std::is_integral_v<Weight> && std::is_integral_v<WeightResult>;
        using Walk = std::conditional_t<kIntegral, long long, double>;
        Walk r;
        if constexpr (kIntegral) {
            r = DrawBelow(static_cast<long long>(weightSum));
        } else {
            r = static_cast<double>(SharedRandom().value01()) * static_cast<double>(weightSum);
        }
        int index = 0;
        for (const auto& element : list) {
            const auto weight = static_cast<Walk>(weightOf(element));
            if (weight > r) return index;
            r -= weight;
            ++index;
        }
        detail::ThrowSelectionExceeded();
    }

    template <class List, class Weight, class WeightOf>
    requires std::is_arithmetic_v<Weight>
    static const auto& WeightedSelection(const List& list, Weight weightSum, WeightOf&& weightOf) {
        const int index = WeightedSelectionIndex(list, weightSum, weightOf);
        return *std::next(std::begin(list), index);
    }

    // A new array built inside-out: for each i, j is drawn from 0 to i; the
    // element at j moves to i and list element i goes to j.
    template <class List>
    static auto Shuffle(const List& list) {
        using Value = std::remove_cvref_t<decltype(*std::begin(list))>;
        std::vector<Value> out;
        out.reserve(std::size(list));
        int i = 0;
        for (const auto& element : list) {
            const int j = SharedRandom().range(0, i + 1);
            if (j == i) {
                out.push_back(element);
            } else {
                Value moved = std::move(out[static_cast<std::size_t>(j)]);
                out.push_back(std::move(moved));
                out[static_cast<std::size_t>(j)] = element;
            }
            ++i;
        }
        return out;
    }

    // Steps index forward. Past the end it becomes 0 when wrapping (true) or
    // stays on the last index (false); an empty list answers false and leaves
    // index alone. An index below the start lands on the first element.
    template <class List>
    static bool Next(const List& list, int& index, bool wrap = true) {
        return StepNext(static_cast<int>(std::size(list)), index, wrap);
    }

    // The mirror image of Next: below 0 the index becomes the last one when
    // wrapping (true) or 0 (false); an index past the end lands on the last element.
    template <class List>
    static bool Prev(const List& list, int& index, bool wrap = true) {
        return StepPrev(static_cast<int>(std::size(list)), index, wrap);
    }

private:
    static long long DrawBelow(long long bound);
    static bool StepNext(int count, int& index, bool wrap);
    static bool StepPrev(int count, int& index, bool wrap);
};

}  // namespace Core::Extensions
