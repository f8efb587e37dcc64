#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    s_deltaTime = 0.0f;
    s_time = 0.0;
    s_fixedTime = 0.0;
    s_frameCount = 0;
    s_inFixedStep = false;
}

float FramePacer::Advance(float frameSeconds) {
    const float clamped = std::clamp(frameSeconds, 0.0f, _maxFrame);
    _accumulator += clamped;
    _steps = 0;
    // A small tolerance keeps 1/60 s frames from losing a step to rounding.
    constexpr double kEpsilon = 1e-6;
    while (_accumulator + kEpsilon >= _fixedStep) {
        _accumulator -= _fixedStep;
        ++_steps;
    }
    if (_accumulator < 0.0) _accumulator = 0.0;
    return clamped;
}

}  // namespace engine
