#pragma once
#include <memory>

#include "match/IBotFactory.h"

namespace BotController {

// The bots of the chosen difficulty (read when each bot is made): EasyBot, BotController or HardBot; a
// difficulty outside 0 to 2 makes none.
class DifficultyBots : public PlayScene::IBotFactory {
public:
    void AddBot(engine::GameObject& piece, float evalCooldown) const override;
    void SetBotCooldown(engine::GameObject& piece, float evalCooldown) const override;

    // One shared instance; it holds no state.
    static std::shared_ptr<const DifficultyBots> Get();
};

}  // namespace BotController
