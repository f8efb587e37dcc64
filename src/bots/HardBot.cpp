/*
 * Strengthens a hard bot's piece at the moment the bot looks it up.
 */
#include "bots/HardBot.h"

#include "match/Piece.h"

namespace BotController {

PlayScene::Piece* HardBot::GetPiece() {
    PlayScene::Piece* piece = BotController::GetPiece();
    // Scales the current value, so repeated calls would compound: 10, 12, 14.4.
    if (piece) piece->SetAttackDamage(piece->AttackDamage() * DamageFactor);
    return piece;
}

}  // namespace BotController
