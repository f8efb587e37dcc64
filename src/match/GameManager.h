#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "match/MatchEvents.h"
#include "match/PieceGrid.h"
#include "vocab/Alliance.h"

namespace engine {
class Camera;
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace Controller {
class CameraController;
}
namespace Shop {
class ShopDatabase;
}

namespace PlayScene {

class AllianceGroup;
class Outpost;
class Piece;

// The hub of a match: its alliance groups, the player's alliance, the outposts, the physics layer numbers
// and the shared templates and materials. Sets the match up at creation and decides win or loss when an
// alliance is eliminated.
class GameManager : public engine::Component {
public:
    // Authored.
    engine::Ref<Controller::CameraController> cameraController;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<AllianceGroup*> allianceGroups;  // authored order; its count is the match's alliance count
    Alliance playerAlliance = Alliance::Red;     // set at creation
    engine::Prefab healthBarTemplate;
    engine::Prefab invasionSliderTemplate;
    std::vector<Outpost*> allOutposts;  // filled at creation, never changed afterwards
    engine::Prefab outpostTemplate;
    engine::Ref<engine::GameObject> iGenerateMapGO;
    std::shared_ptr<engine::Material> neutralOutpostMaterial;
    engine::Prefab minimapPieceIndicatorTemplate;
    engine::Prefab minimapOutpostIndicatorTemplate;
    engine::Prefab eliminationTextTemplate;
    std::shared_ptr<engine::Material> grayMaterial;  // answered for Neutral
    std::shared_ptr<Shop::ShopDatabase> shopDatabase;

    // Run-time state.
    int32_t _enemyLayer = 0;
    int32_t _gameBoardLayer = 0;
    int32_t _lostAllianceCounter = 0;
    int32_t _outpostLayer = 0;
    int32_t _playerLayer = 0;
    AllianceGroup* _playerPieces = nullptr;

    // Authored.
    std::shared_ptr<engine::Material> deathMaterial;  // dissolve material of dying pieces
    engine::Prefab markTemplate;                      // the mark at an ordered destination
    engine::Ref<engine::Transform> markParent;
    MatchEvents events;  // the scene adds the HUD, the minimap and the game-over screen

    AllianceGroup* GetPlayerPieces() const { return _playerPieces; }
    int32_t GetGameBoardLayer() const { return _gameBoardLayer; }
    int32_t GetOutpostLayer() const { return _outpostLayer; }
    int32_t GetPlayerLayer() const { return _playerLayer; }
    int32_t GetEnemyLayer() const { return _enemyLayer; }
    // The last group of that alliance, or nullptr; throws engine::Error for Neutral.
    AllianceGroup* GetGroup(Alliance alliance) const;
    const std::shared_ptr<engine::Material>& GetBaseMaterial(Alliance alliance) const;
    const std::shared_ptr<engine::Material>& GetOutpostMaterial(Alliance outpostAlliance) const;
    // Called by a group when its last piece has died: decides the win or the loss, pays a win and saves.
    // The start screen's backdrop, whose groups come back, overrides it to decide nothing.
    virtual void GameOver(Alliance alliance);
    // A won match's bookkeeping: counts the win and pays its reward in one save.
    static void CountAndPayWin();

    // The nearest piece of the group's enemies within `radius` of `position`, as a left-to-right scan of
    // group.GetAllEnemyPieces() picks it (the later one on equal distances). Inside a fixed step it reads
    // a board grid built once per step, since pieces only move between the steps' FixedUpdate passes.
    Piece* NearestEnemyPiece(const AllianceGroup& group, const engine::vec3& position, float radius);
    // Tells the grid that a group's list changed.
    void PiecesChanged() { ++_rosterVersion; }

    // The creation-time set-up; the start screen's variant overrides it and calls this one.
    void Awake() override;
    void Start() override;

private:
    PieceGrid _pieceGrid;
    std::vector<int32_t> _rankOfSlot;  // scratch of NearestEnemyPiece
    // Each searching group's ranks of the slots, worked out once per grid: the groups and their enemies
    // stay as they are within a step.
    struct Ranks {
        const AllianceGroup* group;
        std::vector<Alliance> enemies;
        std::vector<int32_t> rankOfSlot;
    };
    std::vector<Ranks> _ranks;
    uint64_t _rosterVersion = 0;
    uint64_t _gridVersion = ~uint64_t(0);
    int64_t _gridFrame = -1;
    double _gridFixedTime = -1.0;
};

}  // namespace PlayScene
