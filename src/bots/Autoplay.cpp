/*
 * Puts the player's group under bot control at start: it sets the group's flag, then has the
 * group's factory equip the pieces that lack a bot.
 */
#include "bots/Autoplay.h"

#include "bots/BotController.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/IBotFactory.h"
#include "match/Piece.h"

namespace BotController {

void Autoplay::Start() {
    auto* group = gM->GetPlayerPieces();
    if (!group) return;
    group->BotControlled = true;
    if (!group->botFactory) return;
    for (auto* piece : group->GetAllPieces()) {
        auto& object = piece->gameObject();
        if (object.GetComponent<::BotController::BotController>()) continue;
        // DifficultyBots takes -1 as no cooldown given and picks the variant by difficulty.
        group->botFactory->AddBot(object, -1.0f);
    }
}

}  // namespace BotController
