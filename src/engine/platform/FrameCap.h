#pragma once

namespace engine {

// The shortest time between presented frames of a screen that asks for an idle frame rate (a menu,
// where nothing moves fast): the cap holds once the player has left the input alone for a moment, so that
// presses, drags and scrolls stay smooth.
class FrameCap {
public:
    // How long after the last input the cap comes back.
    static constexpr double kLiftSeconds = 0.5;
    // Enough for a screen where nothing moves fast.
    static constexpr int kRestingFrameRate = 30;

    // Seconds between frames at least; 0 for none. `idleFrameRate` 0 (or less) asks for no cap.
    static double Interval(int idleFrameRate, double secondsSinceInput);
};

}  // namespace engine
