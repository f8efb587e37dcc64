/*
 * Steps a 64-bit state, scrambles its old value into 32 bits and maps those to floats and integer
 * ranges. A source's draws depend only on its seed and the order of calls, so one extra draw
 * shifts the later ones.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

uint64_t Random::FreshSeed() { return 1 + std::random_device{}() % 999999u; }

void RandomSource::InitState(uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to pass through all 2^64 values.
    _inc = (seed << 1u) | 1u;
    NextUInt();
    _state += seed;
    NextUInt();
}

uint32_t RandomSource::NextUInt() {
    const uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift by 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomSource::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches both ends.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) { return min + (max - min) * value(); }

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Rejection keeps the draw unbiased.
    const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    // For a span of 10 the limit is 4294967290, a multiple of 10; the six values from there up are
    // drawn again.
    do r = NextUInt();
    while (r >= limit);
    return min + static_cast<int>(r % span);
}

}  // namespace engine
