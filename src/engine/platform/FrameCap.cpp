/*
 * Turns time since the last input into a frame spacing; at exactly 0.5 s the cap already holds.
 */
#include "engine/platform/FrameCap.h"

namespace engine {

double FrameCap::Interval(int idleFrameRate, double secondsSinceInput) {
    if (idleFrameRate <= 0 || secondsSinceInput < kLiftSeconds) return 0.0;
    return 1.0 / idleFrameRate;
}

}  // namespace engine
