#pragma once

namespace engine {

// How many simulated frames each presented frame runs. The speed is whole simulated frames per presented
// frame, each of the full frame time: at x2 two of them, at x0.5 one every other presented frame (the
// share left over carries to the next). While paused none run, and a presented frame holds the simulation
// (FrameLoop::RunHeldFrame). The engine never pauses on its own: what pauses, and when, is the game's.
class SimulationPace {
public:
    static constexpr float kMaxSpeed = 16.0f;

    static float speed() { return _speed; }
    // A speed in (0, kMaxSpeed]; anything else throws, leaving the speed as it was.
    static void SetSpeed(float framesPerFrame);
    static bool paused() { return _paused; }
    static void SetPaused(bool paused) { _paused = paused; }

    // The simulated frames the next presented frame owes: none while paused.
    static int TakeDue();

    // Running at x1, nothing owed.
    static void Reset();

private:
    static inline float _speed = 1.0f;
    static inline bool _paused = false;
    static inline double _owed = 0.0;
};

}  // namespace engine
