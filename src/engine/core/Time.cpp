#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() {
    _deltaTime = 0.0f;
    _time = 0.0;
    _fixedTime = 0.0;
    _frameCount = 0;
    _inFixedStep = false;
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
