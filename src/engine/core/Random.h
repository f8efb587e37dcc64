#pragma once
#include <cstdint>

namespace engine {

// A small seeded generator (PCG32) whose draws are the same on every platform.
class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x853c49e6748fea9bULL) { InitState(seed); }

    void InitState(uint64_t seed);
    uint32_t NextUInt();
    float value();                         // uniform in [0, 1]
    float Range(float min, float max);     // uniform in [min, max]
    int Range(int min, int maxExclusive);  // uniform in [min, maxExclusive); min when the range is empty

private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};

// The match source: every draw that can change the outcome goes through here.
class Random {
public:
    static void InitState(uint64_t seed) { _match.InitState(seed); }
    static float value() { return _match.value(); }
    static float Range(float min, float max) { return _match.Range(min, max); }
    static int Range(int min, int maxExclusive) { return _match.Range(min, maxExclusive); }
    static RandomSource& source() { return _match; }
    // A seed from the operating system, short enough to read off the screen and type back in.
    static uint64_t FreshSeed();

private:
    static inline RandomSource _match{};
};

// Looks that change nothing (animation phase, particles) draw here, so they can never shift the match.
class CosmeticRandom {
public:
    static void InitState(uint64_t seed) { _cosmetic.InitState(seed); }
    static float value() { return _cosmetic.value(); }
    static float Range(float min, float max) { return _cosmetic.Range(min, max); }
    static int Range(int min, int maxExclusive) { return _cosmetic.Range(min, maxExclusive); }

private:
    static inline RandomSource _cosmetic{0x2545f4914f6cdd1dULL};
};

// Both sources from one seed, the cosmetic one apart from the match's.
inline void SeedRandomSources(uint64_t seed) {
    Random::InitState(seed);
    CosmeticRandom::InitState(seed ^ 0x9e3779b97f4a7c15ULL);
}

}  // namespace engine
