#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "mapgen/BoardLayout.h"

// The square board's grid: outposts on the centres of unit cells, no two on edge-adjacent cells.
namespace PlayScene::SquareGrid {

// The outposts cycle through the four quadrants, in this order.
inline constexpr std::array<BoardLayout::Sector, 4> Sectors{{
    {0.0f, 90.0f},
    {90.0f, 180.0f},
    {-90.0f, 0.0f},
    {-180.0f, -90.0f},
}};

// The centre of the unit cell holding q, at height 0: (floor(x) + 0.5, 0, floor(z) + 0.5).
engine::vec3 CellCentre(const engine::vec3& q);

// The four cell centres sharing an edge with the cell of centre c.
std::array<engine::vec3, 4> Neighbours(const engine::vec3& c);

// Whether a placed position is one of the four edge neighbours of c (exact equality; c itself is not
// counted, the generator refuses a repeat on its own).
bool HasNeighbor(std::span<const engine::vec3> placed, const engine::vec3& c);

}  // namespace PlayScene::SquareGrid
