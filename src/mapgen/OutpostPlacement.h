#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Component;
class GameObject;
class MeshCollider;
}  // namespace engine

namespace PlayScene {
class GameManager;
class Outpost;
}  // namespace PlayScene

// The scene side of placing outposts, shared by the square and triangle generators. Every error names the
// map (the scene) it happened in.
namespace PlayScene::OutpostPlacement {

// The board's mesh collider, after checking that the generator has its match manager and its board.
engine::MeshCollider& BoardCollider(const engine::Component& generator, GameManager* gM,
                                    engine::GameObject* boardObject);

// The base positions of the groups of the first `count` colours, in colour order.
std::vector<engine::vec3> BasePositions(const engine::Component& generator, const GameManager& gM, int count);

// Whether a ray straight down from `from`, at most 10 long, hits the board.
bool BoardBelow(const engine::MeshCollider& board, const engine::vec3& from);

// Clones the outpost template at the position, with the template's own rotation, under the generator.
Outpost& Clone(engine::Component& generator, GameManager& gM, const engine::vec3& position);

// The error of a board that gave up: `tries` draws in a row placed nothing.
[[noreturn]] void GiveUp(const engine::Component& generator, int32_t wanted, size_t placed, int64_t tries);

// Makes tries until `wanted` outposts stand: `attempt` draws one candidate and returns whether it placed it.
// A board on which `maxTries` tries in a row place nothing ends with GiveUp instead of drawing for ever.
template <class Placed, class Attempt>
void PlaceUntil(const engine::Component& generator, int32_t wanted, int64_t maxTries, Placed&& placed,
                Attempt&& attempt) {
    int64_t triesSincePlacement = 0;
    while (static_cast<int32_t>(placed()) < wanted) {
        if (triesSincePlacement == maxTries) GiveUp(generator, wanted, placed(), maxTries);
        ++triesSincePlacement;
        if (attempt()) triesSincePlacement = 0;
    }
}

}  // namespace PlayScene::OutpostPlacement
