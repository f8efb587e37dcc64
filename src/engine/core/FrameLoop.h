#pragma once
#include <functional>

#include "engine/core/PhaseTimes.h"
#include "engine/core/Time.h"

namespace engine {

// One frame of the game, one phase per step:
//   in:  the frame's clock delta; the input hook reads this frame's events.
//   1  ReadInput               inputHook
//   2  StartNewComponents      Start of components that have not had it
//   3  FixedStep, per step     FixedUpdate, then navigation (agents move), then physics (triggers fire)
//   4  PerFrameStep            scene systems' BeforeUpdate (UI events), then Update, then due
//                              repeated calls, then routines resume
//   5  AfterFrameStep          LateUpdate
//   6  RenderCameras, DrawUi   renderHook (cameras), then OnGUI, then overlayHook (UI painter)
//   7  EndFrame                removals, then a pending scene load
//   out: the scenes' new state, whatever the render hooks drew, and the wall time of every phase.
// Each running scene goes through a phase before the next scene does.
class FrameLoop {
public:
    std::function<void()> inputHook;
    std::function<void()> renderHook;
    std::function<void()> overlayHook;

    void RunFrame(float frameSeconds);
    const FramePacer& pacer() const { return _pacer; }
    // The clocks, the pacing and the phase times back to zero.
    void Reset();

    // Wall time per phase: of the last frame, and summed since the last Reset.
    const PhaseTimes& lastFrameTimes() const { return _lastFrame; }
    const PhaseTimes& totalTimes() const { return _total; }

private:
    void AdvanceClocks(float frameSeconds);
    void ReadInput();
    void StartNewComponents();
    void FixedStep(PhaseTimes& times);
    void PerFrameStep();
    void AfterFrameStep();
    void RenderCameras();
    void DrawUi();
    void EndFrame();

    FramePacer _pacer;
    PhaseTimes _lastFrame;
    PhaseTimes _total;
};

}  // namespace engine
