#include "match/Piece.h"

#include "match/AllianceGroup.h"

namespace PlayScene {

engine::vec3 Piece::GetPosition() const { return transform().position(); }
void Piece::SetAlliance(Alliance newAlliance) { alliance = newAlliance; }
void Piece::SetMoveEvent(const ITarget&) {}
void Piece::SetAttackEvent(Piece*) {}
bool Piece::IsDestinationReached() const { return true; }
bool Piece::IsIdling() const { return false; }
void Piece::SwitchToAnimationState(AnimationState) {}
void Piece::SwitchToSelected() { isSelected = true; }
void Piece::SwitchToNotSelected() { isSelected = false; }
void Piece::SetMaxHealth(int32_t health) { maxHealth = static_cast<float>(health); }
void Piece::TakeDamage(float amount, Piece*) { _currentHealth -= amount; }
void Piece::AddHealth(float) {}
void Piece::LevelUp() {}
void Piece::TriggerHitEffect() {}
const std::shared_ptr<engine::Material>& Piece::ChangeMaterial(const std::shared_ptr<engine::Material>& material) {
    return material;
}
void Piece::FreezeAnimation() {}
engine::Routine Piece::MovePosMark(engine::vec3) { co_return; }
AllianceGroup* Piece::GetAllianceGroup() const { return _allianceGroup.get(); }
std::string Piece::ToString() const { return gameObject().name + " (PlayScene.Piece)"; }
void Piece::Awake() { _currentHealth = maxHealth; }
void Piece::Start() {}
void Piece::FixedUpdate() {}
void Piece::OnDestroy() {}
void Piece::CheckForEnemy() {}
bool Piece::HasPlayerAlliance() const { return false; }

}  // namespace PlayScene
