/*
 * Checks the simulation speed and turns it into whole frames per presented frame.
 */
#include "engine/core/SimulationPace.h"

#include <cmath>
#include <sstream>

#include "engine/core/Error.h"

namespace engine {

void SimulationPace::SetSpeed(float framesPerFrame) {
    // Written as a negation so that NaN is rejected too.
    if (!(framesPerFrame > 0.0f) || framesPerFrame > kMaxSpeed) {
        std::ostringstream problem;
        problem << "a simulation speed is above 0 and at most " << kMaxSpeed << ", not " << framesPerFrame;
        throw Error(problem.str());
    }
    _speed = framesPerFrame;
}

int SimulationPace::TakeDue() {
    if (_paused) return 0;
    // At x1.5 from zero, the first call returns 1 and keeps 0.5; the next returns 2.
    _owed += _speed;
    const double due = std::floor(_owed);
    _owed -= due;
    return static_cast<int>(due);
}

void SimulationPace::Reset() {
    _speed = 1.0f;
    _paused = false;
    _owed = 0.0;
}

}  // namespace engine
