#include "hud/MainCanvasController.h"

namespace PlayScene {

void MainCanvasController::AddHealthBar(Piece*) {}
void MainCanvasController::RemoveHealthBar(Piece*) {}
void MainCanvasController::AddInvasionSlider(Outpost*) {}
void MainCanvasController::RemoveInvasionSlider(Outpost*) {}
void MainCanvasController::AddLvlUpText(Piece*) {}
void MainCanvasController::RemoveLvlUpText(Piece*) {}
void MainCanvasController::AddEliminationText(AllianceGroup*) {}
void MainCanvasController::RemoveEliminationText(AllianceGroup*) {}
void MainCanvasController::SettingsButton() {}
void MainCanvasController::Start() {}
void MainCanvasController::LateUpdate() {}
engine::GameObject* MainCanvasController::CloneOverlay(bool) { return nullptr; }

const SliderInformation* MainCanvasController::FindHealthBar(const Piece*) const { return nullptr; }
const SliderInformation* MainCanvasController::FindInvasionSlider(const Outpost*) const { return nullptr; }
const TextInformation* MainCanvasController::FindLvlUpText(const Piece*) const { return nullptr; }
const TextInformation* MainCanvasController::FindEliminationText(const AllianceGroup*) const { return nullptr; }
engine::AudioSource* MainCanvasController::audioSource() const { return nullptr; }

}  // namespace PlayScene
