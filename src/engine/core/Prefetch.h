#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// Asks for the cache lines under `bytes` from `p` to be brought in, reading nothing: passes over objects
// that lie all over the heap ask for the next ones a few turns ahead. A bad address costs nothing.
inline void Prefetch(const void* p, size_t bytes = 1) {
    constexpr uintptr_t kLine = 64;
    const auto from = reinterpret_cast<uintptr_t>(p);
    for (uintptr_t at = from & ~(kLine - 1); at < from + bytes; at += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
}

}  // namespace engine
