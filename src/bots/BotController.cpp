#include "bots/BotController.h"

namespace BotController {

PlayScene::Piece* BotController::GetPiece() { return nullptr; }

void BotController::EvaluateAction() {}

bool BotController::TargetOutpostIsTakeable() const { return false; }

void BotController::Start() {}

void BotController::FixedUpdate() {}

}  // namespace BotController
