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

// The triangle board's generator (three alliances): outposts on a lattice of triangles pointing
// alternately one way and the other, cycling through three 120-degree sectors, never on edge-adjacent
// cells, clear of the bases. Outposts on odd cells are turned by 180 degrees about their own forward axis.
class GenerateMapTriangle : public engine::Component, public IGenerateMap {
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
