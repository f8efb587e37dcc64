/*
 * Drives one attack as a chain of checks that is run again on each fixed step. The constructor
 * sends the attacker walking, and each Advance then chases, turns or punches, returning at the
 * first condition that does not hold. The punch count lives in the action between steps and stays
 * as it is while the attacker has to chase or turn, so an interrupted punch resumes where it
 * stopped.
 */
#include "match/AttackAction.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "match/Piece.h"

namespace PlayScene {

namespace {
constexpr float kReach = 0.3f;

// Turns `current` towards `target` by at most maxRadians, keeping the length of `current`.
engine::vec3 RotateTowards(const engine::vec3& current, const engine::vec3& target, float maxRadians) {
    const float currentLength = glm::length(current);
    const float targetLength = glm::length(target);
    if (currentLength <= 0.0f || targetLength <= 0.0f) return current;
    const engine::vec3 from = current / currentLength;
    const engine::vec3 to = target / targetLength;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    const float cosAngle = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    // Landing exactly on the target direction prevents overshoot, and it also takes out the equal
    // directions, so a near-zero cross product below can only mean opposite ones.
    if (angle <= maxRadians) return to * currentLength;
    // Turn in the plane of the two directions; straight behind, turn about the vertical.
    engine::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        axis = glm::cross(from, engine::vec3(0, 1, 0));
        if (glm::length(axis) < 1e-6f) axis = engine::vec3(1, 0, 0);
        // For from = (0,0,1) the first cross product gives (-1,0,0) and this one (0,1,0), a
        // perpendicular axis to turn about.
        axis = glm::cross(axis, from);
    }
    axis = glm::normalize(axis);
    return glm::angleAxis(maxRadians, axis) * from * currentLength;
}

void WalkAt(Piece& attacker, const Piece& target) {
    if (engine::NavAgent* agent = attacker.agent.get()) agent->SetDestination(target.GetPosition());
}
}  // namespace

AttackAction::AttackAction(Piece* attacker, Piece* target) : piece(attacker), TargetPiece(target) {
    WalkAt(*piece, *target);
    piece->SwitchToAnimationState(AnimationState::Walking);
}

void AttackAction::Advance() {
    Piece* target = TargetPiece.get();
    if (!target) return;
    // A target on the move is chased.
    if (!target->IsDestinationReached()) {
        WalkAt(*piece, *target);
        piece->SwitchToAnimationState(AnimationState::Walking);
    }
    const engine::vec3 d = target->GetPosition() - piece->GetPosition();
    if (glm::distance(piece->GetPosition(), target->GetPosition()) >= kReach) {
        WalkAt(*piece, *target);
        return;
    }

    engine::Transform& t = piece->transform();
    // Radians for this step; a fixed step of 0.02 s would give 0.16.
    const float step = static_cast<float>(RotationSpeed) * engine::Time::fixedDeltaTime;
    const engine::vec3 facing = RotateTowards(t.forward(), target->GetPosition() - piece->GetPosition(), step);
    if (glm::length(facing) > 0.0f) t.SetRotation(engine::math::LookRotation(facing));
    if (engine::math::Angle(t.forward(), d) >= FightAngle) return;

    if (engine::NavAgent* agent = piece->agent.get()) agent->ResetPath();
    piece->SwitchToAnimationState(AnimationState::Punching);
    // The effect opens the punch at count 0, while the damage falls on the 36th counted step.
    if (_punchProgress == 0) piece->TriggerHitEffect();
    if (++_punchProgress != PunchCooldown) return;

    _punchProgress = 0;
    const float before = target->GetHealth();
    target->TakeDamage(piece->attackDamage, piece);
    // Only the blow that takes the target from alive to dead counts.
    if (before * target->GetHealth() <= 0.0f) piece->LevelUp();
}

}  // namespace PlayScene
