#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "vocab/Alliance.h"

namespace engine {
class GameObject;
class Material;
class MeshCollider;
}  // namespace engine

namespace PlayScene {

class GameManager;
class IBotFactory;
class Piece;

// One alliance's team: its base, materials, living pieces and the template it clones. Spawns three pieces
// on its first frame, then decides once a second whether to spawn another; removes its dead after each
// frame and reports its elimination to the match manager. Its pieces are direct children of its object.
class AllianceGroup : public engine::Component {
public:
    Alliance alliance = Alliance::Red;
    std::vector<Alliance> enemyAlliances;            // set on the first frame
    engine::Ref<engine::GameObject> base;            // spawn centre; carries the base's mesh collider
    std::shared_ptr<engine::Material> baseMaterial;  // its colour is the alliance colour
    std::shared_ptr<engine::Material> outpostMaterial;
    engine::Prefab pieceTemplate;  // a Piece template; replaced by the match manager
    engine::Ref<GameManager> gM;
    std::shared_ptr<const IBotFactory> botFactory;  // makes the bots of computer-controlled pieces
    bool BotControlled = false;

    // The renderer property id of "_Dissolve", looked up on first use.
    static int Dissolve();

    const engine::Prefab& PieceTemplate() const { return pieceTemplate; }
    void SetPieceTemplate(const engine::Prefab& value) { pieceTemplate = value; }

    // evalCooldown > -1 asks the bot factory for a medium bot with that cooldown; -1 lets the difficulty choose.
    // The piece stands on a free spot of the base (or, with none found, on the last spot tried).
    void SpawnPiece(float evalCooldown);
    // A piece on the given spot, whatever stands there; evalCooldown as for SpawnPiece.
    Piece* SpawnPieceAt(const engine::vec3& spot, float evalCooldown);
    // Whether a piece on the spot keeps its distance from this group's pieces, and from every outpost.
    bool ClearOfPieces(const engine::vec3& spot) const;
    bool ClearOfOutposts(const engine::vec3& spot) const;
    // The once-a-second spawn decision.
    virtual void RandomVariateSpawn();
    // Close to the standard normal distribution function at x.
    static double Erf(double x);
    engine::Routine TriggerDeath(Piece* piece);

    engine::GameObject* GetBase() const { return base.get(); }
    const std::shared_ptr<engine::Material>& GetBaseMaterial() const { return baseMaterial; }
    const std::shared_ptr<engine::Material>& GetOutpostMaterial() const { return outpostMaterial; }
    void DeselectAll();
    std::vector<Piece*> GetAllSelected() const;
    // The living pieces in the order they joined; the group's own list, not a copy.
    std::vector<Piece*>& GetAllPieces() { return _allPieces; }
    const std::vector<Piece*>& GetAllPieces() const { return _allPieces; }
    // Every enemy alliance's pieces, in enemyAlliances order, each group in its own order.
    std::vector<Piece*> GetAllEnemyPieces() const;
    bool Contains(const Piece* piece) const;
    // The colour name; throws engine::Error for a value outside the enum.
    virtual std::string ToString() const;

    AllianceContext GetAllianceContext() const { return _allianceContext; }
    int32_t GetSpawnAttempts() const { return _spawnAttempts; }
    bool GetSpawnNewPiece() const { return _spawnNewPiece; }
    engine::MeshCollider* GetBaseCollider() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Called by a piece whose component goes away while it is still listed.
    void Forget(Piece* piece);

    // Run-time state (public so that subclasses of other subsystems and tests can reach it).
    AllianceContext _allianceContext = AllianceContext::Enemy;
    std::vector<Piece*> _allPieces;
    engine::Ref<engine::MeshCollider> _baseCollider;
    int32_t _spawnAttempts = 0;
    bool _spawnNewPiece = false;

protected:
    // The first-frame set-up steps before the three spawns, for subclasses that spawn differently.
    void SetUpGroup();
    // Whether a point lies over the base: a ray straight down from 5 above it, at most 15 long, hits the
    // base's collider.
    bool IsOverBase(const engine::vec3& position) const;
    // Drops the dead pieces after each frame; the last one gone eliminates the alliance.
    void RemoveDeadPieces();
};

}  // namespace PlayScene
