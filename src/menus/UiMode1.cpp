/*
 * Slides the map carousel by one map for each accepted arrow press. Step parks the neighbouring
 * map at one side and starts MoveMap, which moves both maps over several frames and then has the
 * manager make the neighbour the current one. The two click flags join these halves: they mark a
 * move under way, and they tell MoveMap which neighbour to adopt.
 */
#include "menus/UiMode1.h"

#include "engine/core/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "match/Piece.h"
#include "menus/MapSelectManager.h"

namespace MapSelect {

void UiMode1::ArrowRightOnClick() { Step(true); }

void UiMode1::ArrowLeftOnClick() { Step(false); }

void UiMode1::Step(bool right) {
    // A press during a move would swap _next under the running routine.
    if (_rightClick || _leftClick) return;
    MapSelectManager* m = manager.get();
    // Left before a flag is raised: with no routine started, nothing would lower it and the arrows
    // would stay dead.
    if (!m) return;
    // The shown map leaves on the side opposite to the one the new map comes from.
    (right ? _rightClick : _leftClick) = true;
    _next = right ? m->GetNextMap() : m->GetPreviousMap();
    if (engine::GameObject* next = _next.get())
        next->transform().SetPosition(right ? MapSelectManager::MapPosRight() : MapSelectManager::MapPosLeft());
    StartRoutine(MoveMap(right ? MapSelectManager::MapPosLeft() : MapSelectManager::MapPosRight()));

    if (!figureAnimator)
        if (PlayScene::Piece* figure = m->piece.get()) figureAnimator = figure->GetComponent<engine::Animator>();
    if (engine::Animator* animator = figureAnimator.get()) animator->SetTrigger(JumpMapToMap);
}

void UiMode1::ClickOnMap() {
    MapSelectManager* m = manager.get();
    // A second press before the stage has changed would count the stage past the last one.
    if (!m || m->CurrentStage() != 0) return;
    m->NextScene();
}

engine::Routine UiMode1::MoveMap(engine::vec3 target) {
    float t = 0.0f;
    SetButtonsInteractable(false);
    MapSelectManager* m = manager.get();
    engine::Ref<engine::GameObject> current = m ? m->GetCurrentMap() : nullptr;
    // Both starts are taken once, so the slide is linear: 0.15 s into the 0.3, f is 0.5 and each
    // map is halfway.
    const engine::vec3 currentStart = current ? current->transform().position() : engine::vec3(0.0f);
    const engine::vec3 nextStart = _next ? _next->transform().position() : engine::vec3(0.0f);
    while (t < MoveSeconds) {
        const float f = t / MoveSeconds;
        if (current) current->transform().SetPosition(glm::mix(currentStart, target, f));
        if (_next) _next->transform().SetPosition(glm::mix(nextStart, MapSelectManager::MapCenter(), f));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop last drew at an f below 1, so both maps are now set exactly on their ends.
    if (current) current->transform().SetPosition(target);
    if (_next) _next->transform().SetPosition(MapSelectManager::MapCenter());
    // Looked up afresh, as the manager may have gone during the frames waited. The flags are read
    // here and must be lowered only afterwards.
    if (MapSelectManager* mm = manager.get()) {
        if (_rightClick) mm->SetNextMapAsCurrentMap();
        if (_leftClick) mm->SetPreviousMapAsCurrentMap();
    }
    _rightClick = _leftClick = false;
    SetButtonsInteractable(true);
}

void UiMode1::SetButtonsInteractable(bool interactable) {
    for (const auto& button : selectButtons)
        if (engine::Button* b = button.get()) b->interactable = interactable;
}

}  // namespace MapSelect
