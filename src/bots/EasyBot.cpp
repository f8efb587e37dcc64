/*
 * Weakens an easy bot's piece at the moment the bot looks it up.
 */
#include "bots/EasyBot.h"

#include "match/Piece.h"

namespace BotController {

PlayScene::Piece* EasyBot::GetPiece() {
    PlayScene::Piece* piece = BotController::GetPiece();
    // Scales the current value, so repeated calls would compound: 10, 8, 6.4.
    if (piece) piece->SetAttackDamage(piece->AttackDamage() * DamageFactor);
    return piece;
}

}  // namespace BotController
