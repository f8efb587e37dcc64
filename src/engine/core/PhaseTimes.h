#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Wall-clock seconds a frame loop spent in each phase, over one frame or summed over many. Measured only:
// nothing in a frame reads it back, so it can never change what a frame does.
struct PhaseTimes {
    double input = 0.0;
    double start = 0.0;
    double fixedUpdate = 0.0;  // the components' FixedUpdate of every fixed step
    double navigation = 0.0;   // the agents' moves of every fixed step
    double physics = 0.0;      // the trigger events of every fixed step
    double update = 0.0;       // UI events, Update, repeated calls and routines
    double lateUpdate = 0.0;
    double render = 0.0;      // the cameras
    double ui = 0.0;          // the overlay pass and the UI painter
    double endOfFrame = 0.0;  // removals and a pending scene load
    int64_t frames = 0;
    int64_t fixedSteps = 0;

    // Every phase, in frame order, with its name.
    using Phase = std::pair<const char*, double PhaseTimes::*>;
    static constexpr std::array<Phase, 10> Phases() {
        return {{{"input", &PhaseTimes::input},
                 {"start", &PhaseTimes::start},
                 {"fixedUpdate", &PhaseTimes::fixedUpdate},
                 {"navigation", &PhaseTimes::navigation},
                 {"physics", &PhaseTimes::physics},
                 {"update", &PhaseTimes::update},
                 {"lateUpdate", &PhaseTimes::lateUpdate},
                 {"render", &PhaseTimes::render},
                 {"ui", &PhaseTimes::ui},
                 {"endOfFrame", &PhaseTimes::endOfFrame}}};
    }

    double total() const;
    PhaseTimes& operator+=(const PhaseTimes& other);
    PhaseTimes& operator-=(const PhaseTimes& other);
    // {"frames", "fixedSteps", "seconds": {every phase, "total"}}: the seconds summed per phase.
    nlohmann::json ToJson() const;
};

}  // namespace engine
