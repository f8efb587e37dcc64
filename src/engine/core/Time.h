#pragma once
#include <cstdint>

namespace engine {

// Clocks of the running frame, written only by the frame loop.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime() { return s_inFixedStep ? fixedDeltaTime : s_deltaTime; }
    static float time() { return static_cast<float>(s_inFixedStep ? s_fixedTime : s_time); }
    static double timeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    static int64_t frameCount() { return s_frameCount; }
    static bool inFixedStep() { return s_inFixedStep; }

    static void Reset();

private:
    friend class FrameLoop;
    static inline float s_deltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline int64_t s_frameCount = 0;
    static inline bool s_inFixedStep = false;
};

// How many fixed steps each frame runs: frame time clamped, leftovers carried to the next frame.
class FramePacer {
public:
    explicit FramePacer(float fixedStep = Time::fixedDeltaTime, float maxFrame = Time::maximumDeltaTime)
        : _fixedStep(fixedStep), _maxFrame(maxFrame) {}

    // Returns the clamped frame time; sets steps() to the fixed steps due this frame.
    float Advance(float frameSeconds);
    int steps() const { return _steps; }
    double accumulated() const { return _accumulator; }

private:
    float _fixedStep;
    float _maxFrame;
    double _accumulator = 0.0;
    int _steps = 0;
};

}  // namespace engine
