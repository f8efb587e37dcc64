#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "mapgen/BoardLayout.h"
#include "match/IGenerateMap.h"

namespace engine {
class GameObject;
class MeshCollider;
}  // namespace engine

namespace PlayScene {

// The hexagon board's generator (six alliances): outposts on a hexagon lattice, cycling through six
// 60-degree sectors, never on neighbouring cells, clear of the bases.
class GenerateMapHexagon : public engine::Component, public IGenerateMap {
public:
    // Tries without a new placement before the board is judged unable to hold its outposts.
    static constexpr int64_t MaxTriesPerOutpost = 200000;

    int32_t numberOfOutposts = 20;
    GameManager* gM = nullptr;                  // same scene, set by the scene builder
    engine::GameObject* boardObject = nullptr;  // same scene; carries the board's mesh collider
    bool generateAroundCenter = false;

    std::vector<BoardLayout::Cell> _allPos;
    std::vector<engine::vec3> _outpostCoords;
    engine::MeshCollider* _boardCollider = nullptr;

    void Generate() override;
    std::vector<Outpost*> GETOutposts() override;
    GameManager* GetGameManager() override { return gM; }

    bool HasNeighbor(const BoardLayout::Cell& cell) const;
};

}  // namespace PlayScene
