#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "match/AttackAction.h"
#include "vocab/Alliance.h"
#include "vocab/ITarget.h"

namespace engine {
class Material;
class MeshRenderer;
class AudioSource;
class NavAgent;
class Animator;
}  // namespace engine

namespace PlayScene {

class AllianceGroup;
class CharacterMaterialDatabase;
class GameManager;

// One figure of an alliance: walks to where it is sent, fights enemies within reach in melee, levels up on
// a killing blow and shows its state through four animation flags and its body material.
class Piece : public engine::Component, public ITarget {
public:
    static constexpr int32_t EnemyDetectionRadius = 2;

    bool isSelected = false;
    bool isInvading = false;  // set and cleared by the outposts
    std::shared_ptr<engine::Material> selectedMaterial;
    Alliance alliance = Alliance::Red;
    float maxHealth = 100.0f;
    engine::Ref<engine::MeshRenderer> meshRenderer;  // the body
    float attackDamage = 20.0f;
    engine::Ref<engine::AudioSource> hitEffect;  // found on the first frame
    std::shared_ptr<CharacterMaterialDatabase> characterMaterialDatabase;
    engine::Ref<engine::NavAgent> agent;

    float AttackDamage() const { return attackDamage; }
    void SetAttackDamage(float value) { attackDamage = value; }

    // ITarget: the piece's current position.
    engine::vec3 GetPosition() const override;

    void SetAlliance(Alliance newAlliance);
    void SetMoveEvent(const ITarget& endPosition);
    void SetAttackEvent(Piece* target);
    AttackAction* GetAttackEvent() const { return _attackAction.get(); }
    bool IsDestinationReached() const;
    bool IsIdling() const;
    void SwitchToAnimationState(AnimationState newState);
    void SwitchToSelected();
    void SwitchToNotSelected();

    Alliance GetAlliance() const { return alliance; }
    float GetHealth() const { return _currentHealth; }
    float GetMaxHealth() const { return maxHealth; }
    float GetAttackDamage() const { return attackDamage; }
    void SetMaxHealth(int32_t health);
    void TakeDamage(float amount, Piece* attacker);
    void AddHealth(float amount);
    void LevelUp();
    void TriggerHitEffect();
    const std::shared_ptr<engine::Material>& ChangeMaterial(const std::shared_ptr<engine::Material>& material);
    void FreezeAnimation();
    engine::Routine MovePosMark(engine::vec3 target);

    // The group this piece belongs to (set on the first frame).
    AllianceGroup* GetAllianceGroup() const;
    // "<object name> (PlayScene.Piece)".
    std::string ToString() const;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void FixedUpdateAhead() const override;
    void OnDestroy() override;

    // Looks for the nearest enemy within EnemyDetectionRadius and attacks it.
    void CheckForEnemy();
    // Ask for what a pass over `pieces` reads of each, for those a few places after the i-th: pieces lie
    // all over the heap. Positions are asked for link by link, each once the one before it has come in.
    static void AheadHealth(const std::vector<Piece*>& pieces, size_t i);
    static void AheadPositions(const std::vector<Piece*>& pieces, size_t i);
    // The plain scan over an enemy list: the nearest within `radius`, the later one on equal distances.
    static Piece* NearestInList(const std::vector<Piece*>& enemies, const engine::vec3& position, float radius);

private:
    static constexpr size_t kAhead = 4;  // how many places ahead a pass over pieces asks
    // The match manager, through the group (also before the first frame has found the group).
    GameManager* Match() const;
    bool HasPlayerAlliance() const;
    void ApplyBodyMaterial(const std::shared_ptr<engine::Material>& material);

    engine::Ref<AllianceGroup> _allianceGroup;
    engine::Ref<engine::Animator> _animator;
    std::array<std::string, 4> _animDict{"Idle", "Walking", "Squatting", "Punching"};  // by AnimationState
    std::unique_ptr<AttackAction> _attackAction;
    float _currentHealth = 100.0f;
    int _animState = -1;  // the state last switched to; most fixed steps switch to the state already shown
    const engine::Animator* _animWritten = nullptr;  // the controller it was written to, and its count then
    uint64_t _animWrites = 0;
};

}  // namespace PlayScene
