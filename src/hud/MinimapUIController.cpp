#include "hud/MinimapUIController.h"

namespace PlayScene {

void MinimapUIController::AddUICircle(Piece*) {}
void MinimapUIController::RemoveUICircle(Piece*) {}
void MinimapUIController::AddUISquare(Outpost*) {}
void MinimapUIController::LateUpdate() {}

engine::vec3 MinimapUIController::MarkerPosition(engine::vec3 q, engine::vec2 screen) {
    const engine::vec3 corner(screen.x, screen.y, 0.0f);
    return corner + (q - engine::vec3(150.0f, 150.0f, 0.0f)) / 800.0f * screen.x;
}

engine::GameObject* MinimapUIController::FindUICircle(const Piece*) const { return nullptr; }
const OutpostInformation* MinimapUIController::FindUISquare(const Outpost*) const { return nullptr; }
engine::GameObject* MinimapUIController::CloneMarker(bool) { return nullptr; }

}  // namespace PlayScene
