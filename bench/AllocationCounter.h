// Counts every allocation of a benchmark program, so a benchmark can report
// allocations per operation: operator new is replaced, and GMP (the money's
// big integers) is given counting memory functions before main runs, so an
// amount that spills out of 64 bits is seen too. Include it from exactly one
// file of a program (each benchmark program is one file).
//
//   const auto counted = bench::countAllocations(state);   // before the loop
//   for (auto _ : state) ...;                              // destroyed after: sets "allocs_per_op"
#pragma once

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::size_t gAllocations = 0;
inline std::size_t allocationCount() { return gAllocations; }

namespace detail {
inline void* gmpAllocate(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();  // GMP cannot be told of a failure
}
inline void* gmpReallocate(void* p, std::size_t, std::size_t size) {
    ++gAllocations;
    if (void* q = std::realloc(p, size ? size : 1)) return q;
    std::abort();
}
inline void gmpFree(void* p, std::size_t) { std::free(p); }
inline const bool gGmpCounted = (mp_set_memory_functions(gmpAllocate, gmpReallocate, gmpFree), true);
}  // namespace detail

// Sets the benchmark's "allocs_per_op" counter when it goes out of scope.
class AllocationsPerOp {
public:
    explicit AllocationsPerOp(benchmark::State& state) : state_(state), before_(gAllocations) {}
    ~AllocationsPerOp() {
        const auto n = state_.iterations() > 0 ? static_cast<double>(state_.iterations()) : 1.0;
        state_.counters["allocs_per_op"] = static_cast<double>(gAllocations - before_) / n;
    }
    AllocationsPerOp(const AllocationsPerOp&) = delete;
    AllocationsPerOp& operator=(const AllocationsPerOp&) = delete;

private:
    benchmark::State& state_;
    std::size_t before_;
};
inline AllocationsPerOp countAllocations(benchmark::State& state) { return AllocationsPerOp(state); }
}  // namespace bench

// Kept out of line so the compiler does not pair an inlined malloc with a
// delete it cannot see through (a false -Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++bench::gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
