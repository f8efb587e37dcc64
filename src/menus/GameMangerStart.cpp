/*
 * Runs the base match set-up with a fixed colour, camera position and stored quality, and reduces
 * eliminations to a count.
 */
#include "menus/GameMangerStart.h"

#include "engine/render/Camera.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace Start {

void GameMangerStart::Awake() {
    // Set first, so the colour is in place while the base Awake() runs.
    Global::StaticInformation::playerColor = PlayScene::Alliance::Red;
    GameManager::Awake();
    if (engine::Camera* camera = mainCamera.get()) camera->transform().SetPosition(kCameraPosition);
    Global::StaticInformation::SetQuality(Global::PlayerPrefsManager::GetQuality());
}

void GameMangerStart::GameOver(PlayScene::Alliance) { ++_lostAllianceCounter; }

}  // namespace Start
