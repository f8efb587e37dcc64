/*
 * Sums, combines and reports timings by walking the member pointers of Phases(), so a phase added
 * to that table is covered by all four functions, while the two counters are handled by name.
 */
#include "engine/core/PhaseTimes.h"

#include <nlohmann/json.hpp>

namespace engine {

double PhaseTimes::total() const {
    double sum = 0.0;
    for (const auto& [name, seconds] : Phases()) sum += this->*seconds;
    return sum;
}

PhaseTimes& PhaseTimes::operator+=(const PhaseTimes& other) {
    for (const auto& [name, seconds] : Phases()) this->*seconds += other.*seconds;
    frames += other.frames;
    fixedSteps += other.fixedSteps;
    return *this;
}

// Taking an earlier running sum from a later one leaves the time and counts in between.
PhaseTimes& PhaseTimes::operator-=(const PhaseTimes& other) {
    for (const auto& [name, seconds] : Phases()) this->*seconds -= other.*seconds;
    frames -= other.frames;
    fixedSteps -= other.fixedSteps;
    return *this;
}

nlohmann::json PhaseTimes::ToJson() const {
    nlohmann::json seconds;
    for (const auto& [name, value] : Phases()) seconds[name] = this->*value;
    seconds["total"] = total();
    return {{"frames", frames}, {"fixedSteps", fixedSteps}, {"seconds", seconds}};
}

}  // namespace engine
