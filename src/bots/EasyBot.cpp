#include "bots/EasyBot.h"

namespace BotController {

PlayScene::Piece* EasyBot::GetPiece() { return BotController::GetPiece(); }

}  // namespace BotController
