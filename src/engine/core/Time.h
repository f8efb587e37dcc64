#pragma once
#include <cstdint>

namespace engine {

// Clocks of the running frame, written only by the frame loop.
class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static float deltaTime() { return _inFixedStep ? fixedDeltaTime : _deltaTime; }
    static float time() { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    static double timeAsDouble() { return _inFixedStep ? _fixedTime : _time; }
    static float fixedTime() { return static_cast<float>(_fixedTime); }
    static int64_t frameCount() { return _frameCount; }
    static bool inFixedStep() { return _inFixedStep; }

    static void Reset();

private:
    friend class FrameLoop;
    static inline float _deltaTime = 0.0f;
    static inline double _time = 0.0;
    static inline double _fixedTime = 0.0;
    static inline int64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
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
    // Goes on from a carried leftover, as a recording's first frame had it.
    void Resume(double accumulated) { _accumulator = accumulated; }

private:
    float _fixedStep;
    float _maxFrame;
    double _accumulator = 0.0;
    int _steps = 0;
};

}  // namespace engine
