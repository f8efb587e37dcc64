#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/PhaseTimes.h"
#include "engine/core/Time.h"

namespace engine {

// One frame of the game, one phase per step:
//   in:  the frame's clock delta; the input hook reads this frame's events.
//   1  ReadInput               inputHook; a TapeDeck records the input or plays it back
//   2  StartNewComponents      Start of components that have not had it
//   3  FixedStep, per step     FixedUpdate, then navigation (agents move), then physics (triggers fire)
//   4  PerFrameStep            scene systems' BeforeUpdate (UI events), then Update, then due
//                              repeated calls, then routines resume
//   5  AfterFrameStep          LateUpdate
//   6  RenderCameras, DrawUi   renderHook (cameras), then OnGUI, then overlayHook (UI painter)
//   7  EndFrame                removals, then a pending scene load
//   out: the scenes' new state, whatever the render hooks drew, and the wall time of every phase.
// Each running scene goes through a phase before the next scene does.
//
// RunFrame is one simulated frame. A presented frame (Present) runs as many of them as SimulationPace
// owes, each of the whole frame time, and only the last one draws. Paused, it runs one held frame
// instead: input, the scene systems' BeforeUpdate (the UI's pointer handling) and, of the components,
// only those on objects that keep running (the UI), with the game's clocks standing still; then the
// drawing and the end of the frame as ever. On the off beat of a slow speed (x0.5) it only draws the
// last frame again: nothing reads the input, which waits for the next simulated frame, so no click is
// lost to the simulation.
class FrameLoop {
public:
    // The clocks between two frames: where a recording starts and what its playback puts back.
    struct Clocks {
        double time = 0.0;
        double fixedTime = 0.0;
        int64_t frameCount = 0;
        double carried = 0.0;  // the pacer's leftover toward the next fixed step
        bool operator==(const Clocks&) const = default;
    };

    std::function<void()> inputHook;
    std::function<void()> renderHook;
    std::function<void()> overlayHook;

    void RunFrame(float frameSeconds);
    void RunHeldFrame();
    // One presented frame; `stop`, asked after each simulated frame, ends them early. Returns how many
    // simulated frames ran.
    int Present(float frameSeconds, const std::function<bool()>& stop = {});
    // Simulated frames since the last Reset.
    int64_t simulatedFrames() const { return _simulated; }
    const FramePacer& pacer() const { return _pacer; }
    // The clocks, the pacing and the phase times back to zero.
    void Reset();
    Clocks clocks() const;
    void SetClocks(const Clocks& clocks);

    // Wall time per phase: of the last frame, and summed since the last Reset. Unmeasured, a phase
    // costs no clock readings and its time stays 0; the frames and fixed steps are counted all the same.
    bool measurePhases = true;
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
    void Hold(bool held);
    void Redraw();
    // Whether this frame's picture is the one presented: not when another simulated frame follows.
    bool drawing() const;

    FramePacer _pacer;
    int64_t _simulated = 0;
    int _owedAfterThis = 0;  // simulated frames of this presented frame still to run
    PhaseTimes _lastFrame;
    PhaseTimes _total;
};

}  // namespace engine
