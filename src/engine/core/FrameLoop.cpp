#include "engine/core/FrameLoop.h"

#include <chrono>

#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Adds the wall time of `phase` to `seconds`.
template <class Phase>
void Timed(double& seconds, Phase&& phase) {
    const auto t0 = std::chrono::steady_clock::now();
    phase();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void FrameLoop::Reset() {
    _pacer = FramePacer();
    _lastFrame = PhaseTimes();
    _total = PhaseTimes();
    Time::Reset();
}

void FrameLoop::RunFrame(float frameSeconds) {
    AdvanceClocks(frameSeconds);
    PhaseTimes t;
    t.frames = 1;
    Timed(t.input, [&] { ReadInput(); });
    Timed(t.start, [&] { StartNewComponents(); });
    for (int i = 0; i < _pacer.steps(); ++i) FixedStep(t);
    Timed(t.update, [&] { PerFrameStep(); });
    Timed(t.lateUpdate, [&] { AfterFrameStep(); });
    Timed(t.render, [&] { RenderCameras(); });
    Timed(t.ui, [&] { DrawUi(); });
    Timed(t.endOfFrame, [&] { EndFrame(); });
    _lastFrame = t;
    _total += t;
}

void FrameLoop::AdvanceClocks(float frameSeconds) {
    Time::_deltaTime = _pacer.Advance(frameSeconds);
    Time::_time += Time::_deltaTime;
    ++Time::_frameCount;
}

// 1. Input.
void FrameLoop::ReadInput() {
    if (inputHook) inputHook();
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
        Timed(t.fixedUpdate, [&] { scene->RunFixedUpdate(); });
        Timed(t.navigation, [&] { scene->RunFixedSystems(FixedPhase::Navigation); });
        Timed(t.physics, [&] { scene->RunFixedSystems(FixedPhase::Triggers); });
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
    if (renderHook) renderHook();
}

void FrameLoop::DrawUi() {
    for (Scene* scene : SceneManager::runningScenes()) scene->RunOnGUI();
    if (overlayHook) overlayHook();
}

// 7. End of frame: removals, then a pending scene load.
void FrameLoop::EndFrame() {
    for (Scene* scene : SceneManager::runningScenes()) scene->EndOfFrame();
    SceneManager::ApplyPendingLoad();
}

}  // namespace engine
