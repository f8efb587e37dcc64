#include "engine/core/FrameLoop.h"

#include <chrono>

#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/input/TapeDeck.h"

namespace engine {
namespace {

// Adds the wall time of `phase` to `seconds`, if it is measured at all.
template <class Phase>
void Timed(bool measured, double& seconds, Phase&& phase) {
    if (!measured) {
        phase();
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    phase();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void FrameLoop::Reset() {
    _pacer = FramePacer();
    _simulated = 0;
    _owedAfterThis = 0;
    _lastFrame = PhaseTimes();
    _total = PhaseTimes();
    Time::Reset();
}

FrameLoop::Clocks FrameLoop::clocks() const {
    return {Time::_time, Time::_fixedTime, Time::_frameCount, _pacer.accumulated()};
}

void FrameLoop::SetClocks(const Clocks& c) {
    Time::_time = c.time;
    Time::_fixedTime = c.fixedTime;
    Time::_frameCount = c.frameCount;
    _pacer.Resume(c.carried);
}

void FrameLoop::RunFrame(float frameSeconds) {
    AdvanceClocks(TapeDeck::BeginFrame(*this, frameSeconds));
    PhaseTimes t;
    t.frames = 1;
    Timed(measurePhases, t.input, [&] { ReadInput(); });
    Timed(measurePhases, t.start, [&] { StartNewComponents(); });
    for (int i = 0; i < _pacer.steps(); ++i) FixedStep(t);
    Timed(measurePhases, t.update, [&] { PerFrameStep(); });
    Timed(measurePhases, t.lateUpdate, [&] { AfterFrameStep(); });
    Timed(measurePhases, t.render, [&] { RenderCameras(); });
    Timed(measurePhases, t.ui, [&] { DrawUi(); });
    Timed(measurePhases, t.endOfFrame, [&] { EndFrame(); });
    _lastFrame = t;
    _total += t;
    ++_simulated;
}

void FrameLoop::RunHeldFrame() {
    // The game's clocks stand still; only the frame count moves, which the UI keys its per-frame work on.
    Time::_deltaTime = 0.0f;
    ++Time::_frameCount;
    PhaseTimes t;
    t.frames = 1;
    Timed(measurePhases, t.input, [&] { ReadInput(); });
    Hold(true);
    Timed(measurePhases, t.start, [&] { StartNewComponents(); });
    Timed(measurePhases, t.update, [&] { PerFrameStep(); });
    Timed(measurePhases, t.lateUpdate, [&] { AfterFrameStep(); });
    Timed(measurePhases, t.render, [&] { RenderCameras(); });
    Timed(measurePhases, t.ui, [&] { DrawUi(); });
    Hold(false);
    Timed(measurePhases, t.endOfFrame, [&] { EndFrame(); });
    _lastFrame = t;
    _total += t;
}

int FrameLoop::Present(float frameSeconds, const std::function<bool()>& stop) {
    const int due = SimulationPace::TakeDue();
    int ran = 0;
    while (ran < due && !SimulationPace::paused()) {
        _owedAfterThis = due - ran - 1;
        RunFrame(frameSeconds);
        ++ran;
        if (stop && stop()) break;
    }
    _owedAfterThis = 0;
    if (ran > 0) return ran;
    if (SimulationPace::paused())
        RunHeldFrame();
    else
        Redraw();
    return 0;
}

void FrameLoop::Redraw() {
    PhaseTimes t;
    t.frames = 1;
    Timed(measurePhases, t.render, [&] { RenderCameras(); });
    Timed(measurePhases, t.ui, [&] {
        if (overlayHook) overlayHook();
    });
    _lastFrame = t;
    _total += t;
}

void FrameLoop::Hold(bool held) {
    for (Scene* scene : SceneManager::runningScenes()) scene->SetSimulationHeld(held);
}

// A pause during this frame leaves it the last of its presented frame.
bool FrameLoop::drawing() const { return _owedAfterThis == 0 || SimulationPace::paused(); }

void FrameLoop::AdvanceClocks(float frameSeconds) {
    Time::_deltaTime = _pacer.Advance(frameSeconds);
    Time::_time += Time::_deltaTime;
    ++Time::_frameCount;
}

// 1. Input.
void FrameLoop::ReadInput() {
    if (inputHook) inputHook();
    TapeDeck::AfterInput();
}

// 2. First-frame set-up.
void FrameLoop::StartNewComponents() {
    for (Scene* scene : SceneManager::runningScenes()) scene->RunStart();
}

// 3. One fixed step: FixedUpdate, then agents move, then trigger events.
void FrameLoop::FixedStep(PhaseTimes& t) {
    Time::_fixedTime += Time::fixedDeltaTime;
    Time::_inFixedStep = true;
    for (Scene* scene : SceneManager::runningScenes()) {
        Timed(measurePhases, t.fixedUpdate, [&] { scene->RunFixedUpdate(); });
        Timed(measurePhases, t.navigation, [&] { scene->RunFixedSystems(FixedPhase::Navigation); });
        Timed(measurePhases, t.physics, [&] { scene->RunFixedSystems(FixedPhase::Triggers); });
    }
    Time::_inFixedStep = false;
    ++t.fixedSteps;
}

// 4. Per-frame step: scene systems that read this frame's input (the UI), then Update, repeated calls,
//    routines.
void FrameLoop::PerFrameStep() {
    for (Scene* scene : SceneManager::runningScenes()) scene->RunBeforeUpdate();
    for (Scene* scene : SceneManager::runningScenes()) scene->RunUpdate();
}

// 5. After-frame step.
void FrameLoop::AfterFrameStep() {
    for (Scene* scene : SceneManager::runningScenes()) scene->RunLateUpdate();
}

// 6. Rendering of every camera, then the overlay pass and the UI.
void FrameLoop::RenderCameras() {
    if (renderHook && drawing()) renderHook();
}

void FrameLoop::DrawUi() {
    for (Scene* scene : SceneManager::runningScenes()) scene->RunOnGUI();
    if (overlayHook && drawing()) overlayHook();
}

// 7. End of frame: removals, then a pending scene load.
void FrameLoop::EndFrame() {
    for (Scene* scene : SceneManager::runningScenes()) scene->EndOfFrame();
    SceneManager::ApplyPendingLoad();
}

}  // namespace engine
