#pragma once
#include "bots/BotDifficulty.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace PlayScene {
class AllianceGroup;
class GameManager;
class Outpost;
class Piece;
}  // namespace PlayScene

namespace BotController {

// Strategic orders for one computer-controlled piece: every EvalCooldown seconds of fixed-step time it
// sends the piece to an outpost its alliance does not own (usually the nearest), and once fewer than
// three are left, after the player's oldest piece. This class is the medium variant (difficulty 1).
class BotController : public engine::Component {
public:
    // Fixed-step time on the clock right after the first frame; the first decision comes once the
    // clock reaches the cooldown.
    static constexpr float FirstFrameProgress = 10.0f;
    // Draws above this go to the nearest outpost, the others to the second nearest.
    static constexpr float SecondNearestChance = 0.25f;

    PlayScene::GameManager* gM = nullptr;
    PlayScene::AllianceGroup* _botAlliance = nullptr;  // the parent group; outlives the piece
    float _evalProgress = 0.0f;
    PlayScene::Piece* _p = nullptr;  // on this object
    engine::Ref<PlayScene::Outpost> _targetOutpost;

    // Time between decisions; each variant keeps its own value and default.
    virtual float EvalCooldown() const { return _evalCooldown; }
    virtual void SetEvalCooldown(float value) { _evalCooldown = value; }
    // The piece on this object; variants scale its damage here, once, on the first frame.
    virtual PlayScene::Piece* GetPiece();

    // One decision.
    void EvaluateAction();
    // The target outpost exists and is not the alliance's own.
    bool TargetOutpostIsTakeable() const;

    void Start() override;
    void FixedUpdate() override;

private:
    float _evalCooldown = BotDifficulties[1].evalCooldown;
};

}  // namespace BotController
