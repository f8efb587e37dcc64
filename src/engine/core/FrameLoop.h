#pragma once
#include <functional>

#include "engine/core/Time.h"

namespace engine {

// One frame of the game, one phase per step:
//   in:  the frame's clock delta; the input hook reads this frame's events.
//   1  input                   inputHook
//   2  first-frame set-up      Start of components that have not had it
//   3  fixed steps             FixedUpdate, then scene systems (agents move, triggers fire), per step
//   4  per-frame step          scene systems' BeforeUpdate (UI events), then Update, then due
//                              repeated calls, then routines resume
//   5  after-frame step        LateUpdate
//   6  rendering               renderHook (cameras), then OnGUI, then overlayHook (UI painter)
//   7  end of frame            removals, then a pending scene load
//   out: the scenes' new state, and whatever the render hooks drew.
class FrameLoop {
public:
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    std::function<void()> overlayHook;

    void RunFrame(float frameSeconds);
    const FramePacer& pacer() const { return _pacer; }
    void Reset();

private:
    FramePacer _pacer;
};

}  // namespace engine
