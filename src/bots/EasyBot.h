#pragma once
#include "bots/BotController.h"

namespace BotController {

// Difficulty 0: decides every 22.5 s and hits for 0.8 of its piece's damage.
class EasyBot : public BotController {
public:
    static constexpr float DamageFactor = 0.8f;

    float EvalCooldown() const override { return _evalCooldown; }
    void SetEvalCooldown(float value) override { _evalCooldown = value; }
    PlayScene::Piece* GetPiece() override;

private:
    float _evalCooldown = 22.5f;
};

}  // namespace BotController
