/*
 * Carries out a figure's orders, combat and health changes. SetMoveEvent drops the held
 * AttackAction and SetAttackEvent installs a new one; FixedUpdate advances it until its target is
 * gone or has no health left. With no attack held, IsDestinationReached decides when Idle or
 * Squatting replaces Walking. The isInvading flag steers the search for enemies, the resting pose
 * and the answer to a hit. The match manager is reached through the AllianceGroup on the direct
 * parent, which Start requires.
 */
#include "match/Piece.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Error.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "match/AllianceGroup.h"
#include "match/CharacterMaterialDatabase.h"
#include "match/GameManager.h"

namespace PlayScene {

namespace {
constexpr float kStoppingDistance = 0.2f;
constexpr float kMarkLifetime = 0.5f;

// Removes the mark when its routine ends, also when the piece goes away first.
struct MarkGuard {
    engine::Ref<engine::GameObject> mark;
    ~MarkGuard() {
        if (engine::GameObject* m = mark.get()) engine::Destroy(m);
    }
};
}  // namespace

engine::vec3 Piece::GetPosition() const { return transform().position(); }

void Piece::Awake() {
    // The group's after-frame pass may look at a piece before its first frame: it must not read as dead.
    _currentHealth = maxHealth;
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (!agent) agent = GetComponent<engine::NavAgent>();
}

void Piece::Start() {
    hitEffect = GetComponent<engine::AudioSource>();
    if (characterMaterialDatabase) ApplyBodyMaterial(characterMaterialDatabase->GetMaterial(alliance));
    engine::Transform* parent = transform().parent();
    AllianceGroup* group = parent ? parent->gameObject().GetComponent<AllianceGroup>() : nullptr;
    if (!group) throw engine::Error(ToString() + " is not child of an AllianceGroup!");
    _allianceGroup = group;
    _attackAction.reset();
    // Filled again after Awake, so a maxHealth changed between the two still gives a full start.
    _currentHealth = maxHealth;
    // The order must follow the values of AnimationState, which index this array.
    _animDict = {"Idle", "Walking", "Squatting", "Punching"};
    _animator = GetComponent<engine::Animator>();
    SwitchToAnimationState(AnimationState::Idle);
    if (!agent) agent = GetComponent<engine::NavAgent>();
    if (engine::NavAgent* a = agent.get()) a->stoppingDistance = kStoppingDistance;
}

void Piece::FixedUpdate() {
    // A player piece walking to an ordered point ignores enemies until it arrives. The arrival is asked
    // once: only a new attack changes it, and then the second question is not reached.
    int reached = -1;  // unknown
    // For other alliances the left side decides alone, so reached stays unknown and the arrival is
    // asked below only if no attack began.
    if (!HasPlayerAlliance() || (reached = IsDestinationReached() ? 1 : 0) == 1) CheckForEnemy();
    if (!_attackAction) {
        if (reached < 0) reached = IsDestinationReached() ? 1 : 0;
        // Until arrival no flag is touched, which leaves Walking showing on the way.
        if (reached == 1) SwitchToAnimationState(isInvading ? AnimationState::Squatting : AnimationState::Idle);
        return;
    }
    Piece* target = _attackAction->TargetPiece.get();
    if (!target || target->GetHealth() <= 0.0f) {
        // Without an animator the piece counts as not walking, so its path is dropped with the
        // attack.
        const bool walking = _animator && _animator->GetBool(_animDict[static_cast<size_t>(AnimationState::Walking)]);
        if (!walking)
            if (engine::NavAgent* a = agent.get()) a->ResetPath();
        _attackAction.reset();
        return;
    }
    _attackAction->Advance();
}

void Piece::FixedUpdateAhead() const {
    // The step reads the piece's transform, its agent and animator, and the attack under way.
    engine::Prefetch(&gameObject().transform(), sizeof(engine::Transform));
    agent.Prefetch(sizeof(engine::NavAgent));
    _animator.Prefetch(sizeof(engine::Animator));
    engine::Prefetch(_attackAction.get());
}

void Piece::AheadHealth(const std::vector<Piece*>& pieces, size_t i) {
    if (i + kAhead < pieces.size()) engine::Prefetch(&pieces[i + kAhead]->_currentHealth);
}

// With kAhead at 4 and i at 0, this asks for piece 12 itself, for the game object and health of
// piece 8, and for the transform of piece 4. Each stage reads pointers that an earlier call asked
// for, so reordering the distances would make the pass wait on memory. The bounds checks end each
// stage near the end of the list.
void Piece::AheadPositions(const std::vector<Piece*>& pieces, size_t i) {
    const size_t count = pieces.size();
    if (i + 3 * kAhead < count) engine::Prefetch(pieces[i + 3 * kAhead]);
    if (i + 2 * kAhead < count) {
        const Piece* p = pieces[i + 2 * kAhead];
        engine::Prefetch(&p->gameObject());
        engine::Prefetch(&p->_currentHealth);
    }
    if (i + kAhead < count) engine::Prefetch(&pieces[i + kAhead]->gameObject().transform(), sizeof(engine::Transform));
}

void Piece::OnDestroy() {
    // A piece removed while still listed (not through its group's after-frame pass) leaves the list too.
    if (AllianceGroup* group = _allianceGroup.get()) group->Forget(this);
}

void Piece::CheckForEnemy() {
    // A held attack is kept even if a nearer enemy turns up, and a capturing piece looks for none.
    if (isInvading || _attackAction) return;
    AllianceGroup* group = _allianceGroup.get();
    if (!group) return;
    const float radius = static_cast<float>(EnemyDetectionRadius);
    Piece* nearest = nullptr;
    // Both ways take the same radius; the plain scan serves a group without a manager.
    if (GameManager* gm = group->gM.get())
        nearest = gm->NearestEnemyPiece(*group, GetPosition(), radius);
    else
        nearest = NearestInList(group->GetAllEnemyPieces(), GetPosition(), radius);
    if (nearest) SetAttackEvent(nearest);
}

Piece* Piece::NearestInList(const std::vector<Piece*>& enemies, const engine::vec3& position, float radius) {
    Piece* best = nullptr;
    float bestDistance = 0.0f;
    for (Piece* enemy : enemies) {
        const float d = glm::distance(position, enemy->GetPosition());
        // Written as a negation so that a NaN distance is rejected too.
        if (!(d <= radius)) continue;
        if (!best || d <= bestDistance) {
            best = enemy;
            bestDistance = d;
        }
    }
    return best;
}

// Without an agent the piece counts as arrived. A pending path is tested first, as the remaining
// distance says nothing about the new destination yet. Within stopping distance, a piece that
// still has a path must also have come to a standstill.
bool Piece::IsDestinationReached() const {
    const engine::NavAgent* a = agent.get();
    if (!a) return true;
    if (a->pathPending()) return false;
    if (a->remainingDistance() > a->stoppingDistance) return false;
    if (!a->hasPath()) return true;
    return a->velocity() == engine::vec3(0.0f);
}

bool Piece::IsIdling() const {
    return _animator && _animator->GetBool(_animDict[static_cast<size_t>(AnimationState::Idle)]);
}

void Piece::SwitchToAnimationState(AnimationState newState) {
    engine::Animator* animator = _animator.get();
    if (!animator) return;
    const std::string& flag = _animDict[static_cast<size_t>(newState)];
    // Nothing written to the controller since this piece set the flag: it still reads true.
    const bool untouched = animator == _animWritten && animator->boolWrites() == _animWrites;
    if (static_cast<int>(newState) == _animState && (untouched || animator->GetBool(flag))) return;
    // Clearing all four before setting one leaves exactly one flag on.
    for (const std::string& name : _animDict) animator->SetBool(name, false);
    animator->SetBool(flag, true);
    _animState = static_cast<int>(newState);
    _animWritten = animator;
    // Counted after this piece's own writes, so an equal count later means nobody has written
    // since.
    _animWrites = animator->boolWrites();
}

void Piece::SetAlliance(Alliance newAlliance) {
    alliance = newAlliance;
    if (characterMaterialDatabase) ApplyBodyMaterial(characterMaterialDatabase->GetMaterial(newAlliance));
}

void Piece::SetMoveEvent(const ITarget& endPosition) {
    const engine::vec3 point = endPosition.GetPosition();
    if (HasPlayerAlliance()) StartRoutine(MovePosMark(point));
    // A held attack would otherwise go on being advanced by FixedUpdate during the walk.
    _attackAction.reset();
    if (engine::NavAgent* a = agent.get()) a->SetDestination(point);
    SwitchToAnimationState(AnimationState::Walking);
}

void Piece::SetAttackEvent(Piece* target) {
    if (!target) return;
    // Attacks begun by CheckForEnemy or TakeDamage come through here as well, so they also show a
    // mark for the player's pieces.
    if (HasPlayerAlliance()) StartRoutine(MovePosMark(target->GetPosition()));
    _attackAction = std::make_unique<AttackAction>(this, target);
}

void Piece::SwitchToSelected() {
    isSelected = true;
    ApplyBodyMaterial(selectedMaterial);
}

void Piece::SwitchToNotSelected() {
    isSelected = false;
    // Looked up from the current alliance, so a change of side while selected shows once the
    // selection ends.
    if (characterMaterialDatabase) ApplyBodyMaterial(characterMaterialDatabase->GetMaterial(alliance));
}

void Piece::SetMaxHealth(int32_t health) { maxHealth = static_cast<float>(health); }

void Piece::TakeDamage(float amount, Piece* attacker) {
    // Health may fall below zero; readers test for zero or less.
    _currentHealth -= amount;
    // A piece busy capturing turns on whoever hits it.
    if (isInvading && attacker) SetAttackEvent(attacker);
}

void Piece::AddHealth(float amount) {
    // An amount that would reach or pass the maximum is left out whole: at 95 of 100, adding 5
    // changes nothing.
    if (_currentHealth + amount < maxHealth) _currentHealth += amount;
}

void Piece::LevelUp() {
    attackDamage = std::clamp(attackDamage + 2.0f, 0.0f, 25.0f);
    maxHealth += 15.0f;
    // maxHealth is raised first so that the clamp uses the new limit: 40 of 100 becomes 55 of 115.
    // Damage stops at 25, so 20 goes to 22, 24, then 25.
    _currentHealth = std::clamp(_currentHealth + 15.0f, 0.0f, maxHealth);
    if (GameManager* gm = Match()) gm->events.PieceLevelledUp(*this);
}

void Piece::TriggerHitEffect() {
    if (engine::AudioSource* source = hitEffect.get()) source->Play();
}

const std::shared_ptr<engine::Material>& Piece::ChangeMaterial(const std::shared_ptr<engine::Material>& material) {
    ApplyBodyMaterial(material);
    return material;
}

void Piece::FreezeAnimation() {
    if (!_animator) _animator = GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.get()) animator->speed = 0.0f;
}

// The target is taken by value because the routine outlives the call that started it. The guard
// lives in the routine's frame, which ties the mark's life to it.
engine::Routine Piece::MovePosMark(engine::vec3 target) {
    GameManager* gm = Match();
    MarkGuard guard;
    if (gm && gm->markTemplate) {
        guard.mark = engine::Instantiate(gm->markTemplate, target, engine::quat(1, 0, 0, 0), gm->markParent.get());
        if (engine::GameObject* mark = guard.mark.get()) {
            engine::Transform& t = mark->transform();
            const engine::vec3 local = t.localPosition();
            t.SetLocalPosition(engine::vec3(local.x, -5.0f, local.z));
        }
    }
    float t = 0.0f;
    // Time is added before each wait: at 0.125 seconds a frame the mark stays for four waits.
    while (t < kMarkLifetime) {
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

AllianceGroup* Piece::GetAllianceGroup() const { return _allianceGroup.get(); }

std::string Piece::ToString() const { return gameObject().name + " (PlayScene.Piece)"; }

GameManager* Piece::Match() const {
    AllianceGroup* group = _allianceGroup.get();
    if (!group) {
        engine::Transform* parent = transform().parent();
        group = parent ? parent->gameObject().GetComponent<AllianceGroup>() : nullptr;
    }
    return group ? group->gM.get() : nullptr;
}

bool Piece::HasPlayerAlliance() const {
    GameManager* gm = Match();
    // Without a manager no piece counts as the player's, so no marks appear and enemies are sought
    // while walking too.
    return gm && alliance == gm->playerAlliance;
}

void Piece::ApplyBodyMaterial(const std::shared_ptr<engine::Material>& material) {
    if (engine::MeshRenderer* body = meshRenderer.get()) body->SetMaterial(material);
}

}  // namespace PlayScene
