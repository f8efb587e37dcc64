#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "match/IGenerateMap.h"

namespace engine {
class GameObject;
class MeshCollider;
}  // namespace engine

namespace PlayScene {

// The square board's generator (four alliances): outposts on the centres of a unit grid, cycling through
// the four quadrants, never on edge-adjacent cells (diagonals are fine), never on a base.
class GenerateMapSquare : public engine::Component, public IGenerateMap {
public:
    // Tries without a new placement before the board is judged unable to hold its outposts.
    static constexpr int64_t MaxTriesPerOutpost = 200000;

    int32_t numberOfOutposts = 20;
    GameManager* gM = nullptr;                  // same scene, set by the scene builder
    engine::GameObject* boardObject = nullptr;  // same scene; carries the board's mesh collider
    bool generateAroundCenter = false;

    std::vector<engine::vec3> _outpostCoords;
    engine::MeshCollider* _boardCollider = nullptr;

    void Generate() override;
    std::vector<Outpost*> GETOutposts() override;
    GameManager* GetGameManager() override { return gM; }

    // The axis-aligned world box of a mesh collider's vertices.
    static void WorldBounds(const engine::MeshCollider& collider, engine::vec3& min, engine::vec3& max);
};

}  // namespace PlayScene
