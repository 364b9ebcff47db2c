// Counts every allocation of a benchmark program through a replaced operator
// new, so a benchmark can report allocations per operation. Include it from
// exactly one file of a program (each benchmark program is one file).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
inline std::size_t gAllocations = 0;
inline std::size_t allocationCount() { return gAllocations; }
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
