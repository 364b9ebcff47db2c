// The desktop benchmarks' allocation counting beyond operator new and GMP
// (AllocationCounter.h): Dear ImGui's allocations count as ours, SDL's apart
// (bench::sdlAllocationCount()), since SDL's renderer is not our code. Call
// countDesktopAllocations() before the desktop game is made; include this from
// exactly one file of a program, after AllocationCounter.h.
#pragma once

#include <SDL.h>
#include <imgui.h>

#include <cstddef>
#include <cstdlib>

#include "AllocationCounter.h"

namespace bench {
inline std::size_t gSdlAllocations = 0;
inline std::size_t sdlAllocationCount() { return gSdlAllocations; }

namespace detail {
inline void* sdlMalloc(std::size_t size) {
    ++gSdlAllocations;
    return std::malloc(size);
}
inline void* sdlCalloc(std::size_t count, std::size_t size) {
    ++gSdlAllocations;
    return std::calloc(count, size);
}
inline void* sdlRealloc(void* p, std::size_t size) {
    ++gSdlAllocations;
    return std::realloc(p, size);
}
inline void* imguiAllocate(std::size_t size, void*) {
    ++gAllocations;
    return std::malloc(size);
}
inline void imguiFree(void* p, void*) { std::free(p); }
}  // namespace detail

inline void countDesktopAllocations() {
    SDL_SetMemoryFunctions(detail::sdlMalloc, detail::sdlCalloc, detail::sdlRealloc, std::free);
    ImGui::SetAllocatorFunctions(detail::imguiAllocate, detail::imguiFree);
}
}  // namespace bench
