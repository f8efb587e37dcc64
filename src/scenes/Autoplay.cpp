/*
 * Hands the player's own pieces to the computer, marking their group as bot-controlled and giving
 * each piece a bot that suits the difficulty.
 */
#include "scenes/Autoplay.h"

#include "bots/BotController.h"
#include "bots/EasyBot.h"
#include "bots/HardBot.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"

namespace scenes {

void Autoplay::Start() {
    auto* group = gM->GetPlayerPieces();
    if (!group) return;
    group->BotControlled = true;
    for (auto* piece : group->GetAllPieces()) {
        auto& object = piece->gameObject();
        // A piece that already has a bot keeps it, so two never steer the same piece.
        if (object.GetComponent<BotController::BotController>()) continue;
        switch (Global::StaticInformation::difficulty) {
            case 0: object.AddComponent<BotController::EasyBot>(); break;
            case 1: object.AddComponent<BotController::BotController>(); break;
            case 2: object.AddComponent<BotController::HardBot>(); break;
            default: break;
        }
    }
}

}  // namespace scenes
