#pragma once
#include "bots/BotController.h"
#include "bots/BotDifficulty.h"

namespace BotController {

// Difficulty 0: decides every 22.5 s and hits for 0.8 of its piece's damage.
class EasyBot : public BotController {
public:
    static constexpr float DamageFactor = BotDifficulties[0].damageFactor;

    float EvalCooldown() const override { return _evalCooldown; }
    void SetEvalCooldown(float value) override { _evalCooldown = value; }
    PlayScene::Piece* GetPiece() override;

private:
    float _evalCooldown = BotDifficulties[0].evalCooldown;
};

}  // namespace BotController
