#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace PlayScene {
class GameManager;
}

namespace BotController {

// Hands the player's colour to the bot of the chosen difficulty, as the start screen's backdrop does
// for every colour: the pieces standing now get a bot, and the group adds one to every later piece.
class Autoplay : public engine::Component {
public:
    engine::Ref<PlayScene::GameManager> gM;
    void Start() override;
};

}  // namespace BotController
