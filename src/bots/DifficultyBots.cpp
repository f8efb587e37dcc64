/*
 * Attaches bot components to pieces, choosing the variant from the global difficulty unless the
 * caller gives a cooldown.
 */
#include "bots/DifficultyBots.h"

#include "bots/BotController.h"
#include "bots/EasyBot.h"
#include "bots/HardBot.h"
#include "engine/core/GameObject.h"
#include "progress/StaticInformation.h"

namespace BotController {

void DifficultyBots::AddBot(engine::GameObject& piece, float evalCooldown) const {
    // Any value above -1, zero included, forces the medium bot with that cooldown, whatever the
    // difficulty; -1 and below fall through to the choice by difficulty.
    if (evalCooldown > -1.0f) {
        piece.AddComponent<BotController>()->SetEvalCooldown(evalCooldown);
        return;
    }
    switch (Global::StaticInformation::difficulty) {
        case 0:
            piece.AddComponent<EasyBot>();
            break;
        case 1:
            piece.AddComponent<BotController>();
            break;
        case 2:
            piece.AddComponent<HardBot>();
            break;
        default:
            break;
    }
}

void DifficultyBots::SetBotCooldown(engine::GameObject& piece, float evalCooldown) const {
    // Any variant counts as a bot already.
    BotController* bot = piece.GetComponent<BotController>();
    if (!bot) bot = piece.AddComponent<BotController>();
    // The setter is virtual, so an EasyBot or HardBot already present changes its own cooldown and
    // keeps its damage scaling.
    bot->SetEvalCooldown(evalCooldown);
}

std::shared_ptr<const DifficultyBots> DifficultyBots::Get() {
    static const auto bots = std::make_shared<const DifficultyBots>();
    return bots;
}

}  // namespace BotController
