#include "engine/core/FrameLoop.h"

#include "engine/core/SceneManager.h"

namespace engine {

void FrameLoop::Reset() {
    _pacer = FramePacer();
    Time::Reset();
}

void FrameLoop::RunFrame(float frameSeconds) {
    Time::s_deltaTime = _pacer.Advance(frameSeconds);
    Time::s_time += Time::s_deltaTime;
    ++Time::s_frameCount;

    // 1. Input.
    if (inputHook) inputHook();

    // 2. First-frame set-up.
    for (Scene* scene : SceneManager::runningScenes()) scene->RunStart();

    // 3. Fixed steps: FixedUpdate, then agents move, then trigger events.
    for (int i = 0; i < _pacer.steps(); ++i) {
        Time::s_fixedTime += Time::fixedDeltaTime;
        Time::s_inFixedStep = true;
        for (Scene* scene : SceneManager::runningScenes()) scene->RunFixedUpdate();
        Time::s_inFixedStep = false;
    }

    // 4. Per-frame step: scene systems that read this frame's input (the UI), then Update, repeated
    //    calls, routines.
    for (Scene* scene : SceneManager::runningScenes()) scene->RunBeforeUpdate();
    for (Scene* scene : SceneManager::runningScenes()) scene->RunUpdate();

    // 5. After-frame step.
    for (Scene* scene : SceneManager::runningScenes()) scene->RunLateUpdate();

    // 6. Rendering, the overlay pass and the UI.
    if (renderHook) renderHook();
    for (Scene* scene : SceneManager::runningScenes()) scene->RunOnGUI();
    if (overlayHook) overlayHook();

    // 7. End of frame: removals, then a pending scene load.
    for (Scene* scene : SceneManager::runningScenes()) scene->EndOfFrame();
    SceneManager::ApplyPendingLoad();
}

}  // namespace engine
