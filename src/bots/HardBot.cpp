#include "bots/HardBot.h"

namespace BotController {

PlayScene::Piece* HardBot::GetPiece() { return BotController::GetPiece(); }

}  // namespace BotController
