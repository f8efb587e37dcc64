/*
 * Runs one alliance's pieces through a match: setup, timed spawning, death and the queries about
 * them. Start sets up the group, spawns the first pieces and starts a check repeated every second,
 * which merely raises _spawnNewPiece; Update then does the spawning and LateUpdate takes out the
 * dead. _allPieces is the list behind the caps, clearance tests and queries, so changes to it are
 * followed by PiecesChanged on the manager. SetUpGroup must run before spawning, because it fills
 * the base collider, the side and the bot flag that spawning reads.
 */
#include "match/AllianceGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "match/GameManager.h"
#include "match/IBotFactory.h"
#include "match/Outpost.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"

namespace PlayScene {

namespace {
constexpr int kFirstPieces = 3;
constexpr int kMaxPiecesOnBase = 9;
constexpr int kGraceAttempts = 5;  // attempts after a granted spawn that never spawn
constexpr int kMaxSpotCandidates = 10000;
constexpr float kPieceClearance = 0.2f;
constexpr float kOutpostClearance = 0.16f;
constexpr float kRayHeight = 5.0f;
constexpr float kRayLength = 15.0f;
constexpr float kDeathSeconds = 0.8f;
}  // namespace

int AllianceGroup::Dissolve() {
    // The static keeps the id, so the name is looked up once, on the first call.
    static const int id = engine::Material::PropertyToID("_Dissolve");
    return id;
}

void AllianceGroup::SetUpGroup() {
    GameManager* gm = gM.get();
    if (!gm) throw engine::Error(gameObject().name + ": AllianceGroup has no GameManager");
    BotControlled = gm->playerAlliance != alliance;
    enemyAlliances = Global::StaticInformation::GetAllAlliances(static_cast<int32_t>(gm->allianceGroups.size()));
    std::erase_if(enemyAlliances, [&](Alliance a) { return a == alliance || a == Alliance::Neutral; });
    _allianceContext = gm->playerAlliance == alliance ? AllianceContext::Player : AllianceContext::Enemy;
    // Pieces already standing under this object join the group here.
    _allPieces = gameObject().GetComponentsInChildren<Piece>();
    gm->PiecesChanged();
    // Without a base the collider stays null, and IsOverBase then answers false for every
    // position.
    _baseCollider = base ? base->GetComponentInChildren<engine::MeshCollider>() : nullptr;
}

void AllianceGroup::Start() {
    SetUpGroup();
    for (int i = 0; i < kFirstPieces; ++i) SpawnPiece(-1.0f);
    InvokeRepeating(
        "RandomVariateSpawn", [this] { RandomVariateSpawn(); }, 1.0f, 1.0f);
}

void AllianceGroup::Update() {
    if (!_spawnNewPiece) return;
    // Cleared first, so that a failing spawn is not retried every frame.
    _spawnNewPiece = false;
    SpawnPiece(-1.0f);
}

void AllianceGroup::LateUpdate() { RemoveDeadPieces(); }

bool AllianceGroup::IsOverBase(const engine::vec3& position) const {
    const engine::MeshCollider* collider = _baseCollider.get();
    if (!collider) return false;
    engine::RaycastHit hit;
    // The ray starts 5 above the position and is 15 long, so it reaches 10 below it.
    return collider->Raycast(engine::Ray(position + engine::vec3(0.0f, kRayHeight, 0.0f), engine::vec3(0, -1, 0)), hit,
                             kRayLength);
}

void AllianceGroup::RandomVariateSpawn() {
    GameManager* gm = gM.get();
    if (!gm) return;
    const int32_t n = static_cast<int32_t>(_allPieces.size());
    int32_t owned = 0;
    for (const Outpost* outpost : gm->allOutposts)
        if (outpost && outpost->outpostAlliance == alliance) ++owned;
    // The cap is tested before the rays; neither test has side effects, so the order does not matter.
    if (n >= 2 * owned + 2 || n == 0) return;
    int onBase = 0;
    for (const Piece* piece : _allPieces) {
        const engine::vec3 p = piece->GetPosition();
        // The height is set to 0 so that the ray starts from the same level for each piece. The
        // tenth piece found on the base ends the attempt.
        if (IsOverBase(engine::vec3(p.x, 0.0f, p.z)) && ++onBase > kMaxPiecesOnBase) return;
    }

    // Attempts stopped by the cap or a full base return earlier and are not counted.
    const int32_t k = ++_spawnAttempts;
    // The chance grows with attempts and outposts. With 4 outposts, attempt 10 gives s = 2 - 20 +
    // 10 = -8, x about -1.13 and p about 0.13; attempt 18 gives s = 0 and p = 0.5.
    const float s = 0.5f * static_cast<float>(owned) - 20.0f + static_cast<float>(k);
    const double x = static_cast<double>(s) / 7.0710678118654755;
    const double p = Erf(x);
    const double r = engine::Random::value();
    // The sixth counted attempt is the first that can succeed. The random value is drawn during
    // the earlier ones too. Success just sets the flag and restarts the count.
    if (p >= r && k > kGraceAttempts) {
        _spawnNewPiece = true;
        _spawnAttempts = 0;
    }
}

double AllianceGroup::Erf(double x) {
    // Rises steadily from 0 to 1 and is exactly 0.5 at x = 0. The exponent falls as x grows, since
    // the slope of the atan term is at most 111 * 0.126 = 13.986, below 15.6.
    return 1.0 / (std::exp(111.0 * std::atan(static_cast<double>(0.126f) * x) - static_cast<double>(15.6f) * x) + 1.0);
}

bool AllianceGroup::ClearOfPieces(const engine::vec3& spot) const {
    for (const Piece* piece : _allPieces)
        if (glm::distance(piece->GetPosition(), spot) < kPieceClearance) return false;
    return true;
}

bool AllianceGroup::ClearOfOutposts(const engine::vec3& spot) const {
    const GameManager* gm = gM.get();
    if (!gm) return true;
    for (const Outpost* outpost : gm->allOutposts) {
        const engine::MeshCollider* collider = outpost ? outpost->GetMeshCollider() : nullptr;
        // Measured to the nearest point of the outpost's collider, not to its centre, so the size
        // of the outpost counts.
        if (collider && glm::distance(collider->ClosestPoint(spot), spot) < kOutpostClearance) return false;
    }
    return true;
}

void AllianceGroup::SpawnPiece(float evalCooldown) {
    GameManager* gm = gM.get();
    if (!gm) throw engine::Error(gameObject().name + ": AllianceGroup has no GameManager");
    if (!pieceTemplate) throw engine::Error(ToString() + " has no piece template");
    if (!base) throw engine::Error(ToString() + " has no base");

    // A free spot on the base: the base position first, then random points within half a unit of it.
    const engine::vec3 centre = base->transform().position();
    engine::vec3 candidate = centre;
    // Candidate 1 is the base position itself. If 10000 candidates fail, the loop ends and the
    // last one is used as it is, so a piece is still spawned.
    for (int i = 1;; ++i) {
        // The three tests have no side effects; the ray goes before the outposts' closest points because
        // it is the cheaper of the two.
        if (ClearOfPieces(candidate) && IsOverBase(candidate) && ClearOfOutposts(candidate)) break;
        if (i >= kMaxSpotCandidates) {
            engine::Log::Info("debug");
            break;
        }
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        // Both random values are shifted by half, which spreads the spots over a square around the
        // centre, up to 0.5 away along x and z.
        candidate = centre + engine::vec3(r1 - 0.5f, 0.0f, r2 - 0.5f);
    }
    SpawnPieceAt(candidate, evalCooldown);
}

Piece* AllianceGroup::SpawnPieceAt(const engine::vec3& spot, float evalCooldown) {
    GameManager* gm = gM.get();
    if (!gm) throw engine::Error(gameObject().name + ": AllianceGroup has no GameManager");
    if (!pieceTemplate) throw engine::Error(ToString() + " has no piece template");

    // Facing the middle of the board.
    const engine::vec3 look = -spot;
    // A spot at the origin gives a zero vector with no direction to face, so the identity rotation
    // is used there.
    const engine::quat rotation =
        glm::length(look) > 0.0f ? engine::math::LookRotation(look) : engine::quat(1, 0, 0, 0);
    engine::GameObject* object = engine::Instantiate(pieceTemplate, spot, rotation, &transform());
    Piece* piece = object ? object->GetComponent<Piece>() : nullptr;
    if (!piece) throw engine::Error(ToString() + ": the piece template carries no Piece");
    piece->SetAlliance(alliance);
    _allPieces.push_back(piece);
    gm->PiecesChanged();
    object->layer = _allianceContext == AllianceContext::Player ? gm->_playerLayer : gm->_enemyLayer;

    // Sent after the piece has its alliance, its place in _allPieces and its layer, so listeners
    // find it fully registered.
    gm->events.PieceSpawned(*piece);

    // Test scenes may make no bots.
    if (BotControlled && botFactory) botFactory->AddBot(*object, evalCooldown);
    return piece;
}

void AllianceGroup::RemoveDeadPieces() {
    // The dead are gathered first and erased afterwards, because erasing during the indexed walk
    // would shift the later pieces and skip some.
    std::vector<Piece*> dead;
    for (size_t i = 0; i < _allPieces.size(); ++i) {
        Piece::AheadHealth(_allPieces, i);
        if (_allPieces[i]->GetHealth() <= 0.0f) dead.push_back(_allPieces[i]);
    }
    if (dead.empty()) return;
    GameManager* gm = gM.get();
    for (Piece* piece : dead) {
        // The event goes out while the piece is still in _allPieces; it leaves the list before its
        // death routine starts.
        if (gm) gm->events.PieceDied(*piece);
        std::erase(_allPieces, piece);
        if (gm) gm->PiecesChanged();
        StartRoutine(TriggerDeath(piece));
        // Tested after each removal, so it fires when the last piece has gone, with the
        // elimination event ahead of GameOver.
        if (_allPieces.empty() && gm) {
            gm->events.AllianceEliminated(*this);
            gm->GameOver(alliance);
        }
    }
}

engine::Routine AllianceGroup::TriggerDeath(Piece* dying) {
    // The routine outlives the frame it started in, and the piece may be destroyed meanwhile. The
    // Ref is therefore tested after each wait, before the piece is touched again.
    engine::Ref<Piece> piece(dying);
    float t = 0.0f;
    // Each dying piece dissolves on its own copy, so that two deaths do not share one dissolve value.
    std::shared_ptr<engine::Material> material;
    GameManager* gm = gM.get();
    if (gm && gm->deathMaterial) material = gm->deathMaterial->Clone();
    if (material) piece->ChangeMaterial(material);
    piece->FreezeAnimation();
    piece->SetEnabled(false);
    // The dissolve value is the elapsed time itself, from 0 to just under 0.8, and is then set to
    // 1 before the object is destroyed.
    while (t < kDeathSeconds) {
        if (material) material->SetFloat(Dissolve(), t);
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
        if (!piece) co_return;
    }
    if (material) material->SetFloat(Dissolve(), 1.0f);
    engine::Destroy(&piece->gameObject());
}

void AllianceGroup::DeselectAll() {
    for (Piece* piece : _allPieces) piece->SwitchToNotSelected();
}

std::vector<Piece*> AllianceGroup::GetAllSelected() const {
    std::vector<Piece*> selected;
    for (Piece* piece : _allPieces)
        if (piece->isSelected) selected.push_back(piece);
    return selected;
}

std::vector<Piece*> AllianceGroup::GetAllEnemyPieces() const {
    std::vector<Piece*> enemies;
    GameManager* gm = gM.get();
    if (!gm) return enemies;
    for (Alliance enemy : enemyAlliances) {
        const AllianceGroup* group = gm->GetGroup(enemy);
        // A missing enemy group is an error, while a missing manager above gives an empty list.
        if (!group) throw engine::Error(std::string("There is no AllianceGroup for ") + AllianceName(enemy));
        enemies.insert(enemies.end(), group->_allPieces.begin(), group->_allPieces.end());
    }
    return enemies;
}

bool AllianceGroup::Contains(const Piece* piece) const {
    return std::find(_allPieces.begin(), _allPieces.end(), piece) != _allPieces.end();
}

std::string AllianceGroup::ToString() const {
    const char* name = AllianceName(alliance);
    // Building a std::string from a null pointer is undefined behaviour, so a value without a name
    // must throw before the return.
    if (!name) throw engine::Error("Alliance value " + std::to_string(static_cast<int>(alliance)) + " is not a colour");
    return name;
}

engine::MeshCollider* AllianceGroup::GetBaseCollider() const { return _baseCollider.get(); }

void AllianceGroup::Forget(Piece* piece) {
    // Drops the piece without a death event or an elimination check. The manager is told only if
    // the piece was in the list, so a second call for it does nothing.
    if (std::erase(_allPieces, piece) > 0)
        if (GameManager* gm = gM.get()) gm->PiecesChanged();
}

}  // namespace PlayScene
