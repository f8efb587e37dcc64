#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "mapgen/BoardLayout.h"

// The hexagon board's lattice: cells 1.0745699 apart, e1 pointing at angle 90 and e2 at angle 60.
namespace PlayScene::HexagonLattice {

// Lattice vectors, computed as 32-bit float products.
extern const engine::vec3 E1;
extern const engine::vec3 E2;

// The outposts cycle through these six sectors, in this order.
inline constexpr std::array<BoardLayout::Sector, 6> Sectors{{
    {0.0f, 60.0f},
    {60.0f, 120.0f},
    {120.0f, 180.0f},
    {-60.0f, 0.0f},
    {-120.0f, -60.0f},
    {-180.0f, -120.0f},
}};

// Lattice indices are drawn in -Span / 2 .. Span / 2.
inline constexpr int32_t Span = 50;

// The board position of cell (i, j): i * E1 + j * E2.
engine::vec3 CellCentre(const BoardLayout::Cell& cell);

// The six lattice neighbours of a cell.
std::array<BoardLayout::Cell, 6> Neighbours(const BoardLayout::Cell& cell);

// Whether a placed cell occupies the cell or one of its six neighbours.
bool HasNeighbor(std::span<const BoardLayout::Cell> placed, const BoardLayout::Cell& cell);

}  // namespace PlayScene::HexagonLattice
