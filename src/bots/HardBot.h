#pragma once
#include "bots/BotController.h"
#include "bots/BotDifficulty.h"

namespace BotController {

// Difficulty 2: decides every 7.5 s and hits for 1.2 of its piece's damage.
class HardBot : public BotController {
public:
    static constexpr float DamageFactor = BotDifficulties[2].damageFactor;

    float EvalCooldown() const override { return _evalCooldown; }
    void SetEvalCooldown(float value) override { _evalCooldown = value; }
    PlayScene::Piece* GetPiece() override;

private:
    float _evalCooldown = BotDifficulties[2].evalCooldown;
};

}  // namespace BotController
