#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

namespace PlayScene {

class Piece;

// One attack in progress: the attacker closes in, turns to face the target and lands a punch every
// PunchCooldown fixed steps while it stays close and facing.
class AttackAction {
public:
    static constexpr int32_t PunchCooldown = 36;  // fixed steps per punch
    static constexpr int32_t RotationSpeed = 8;   // radians per second
    static constexpr float FightAngle = 20.0f;    // degrees

    // Sends the attacker walking at the target.
    AttackAction(Piece* attacker, Piece* target);

    Piece* piece;                    // the attacker; owns this action
    engine::Ref<Piece> TargetPiece;  // reads null once the target's object is gone

    // One fixed step of the attack; the attacker calls it only while the target lives.
    void Advance();

    int32_t GetPunchProgress() const { return _punchProgress; }

private:
    int32_t _punchProgress = 0;
};

}  // namespace PlayScene
