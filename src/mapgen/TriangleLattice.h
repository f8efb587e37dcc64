#pragma once
#include <array>
#include <span>

#include "engine/core/Math.h"
#include "mapgen/BoardLayout.h"

// The triangle board's lattice: equilateral triangles of side 1.5196713 in rows along x, columns every
// half side, rows every height along z. Cells with i + j even and odd point opposite ways.
namespace PlayScene::TriangleLattice {

inline constexpr float kSide = 1.5196713f;
inline constexpr float kHeight = 1.316074f;  // kSide * sqrt(3) / 2

// Lattice vectors and the offset that puts each cell on its row's middle line.
extern const engine::vec3 E1;
extern const engine::vec3 E2;
extern const engine::vec3 Offset;

// The outposts cycle through these three sectors, in this order; angles are taken in 0..360.
inline constexpr std::array<BoardLayout::Sector, 3> Sectors{{{0.0f, 120.0f}, {120.0f, 240.0f}, {240.0f, 360.0f}}};

// Lattice indices are drawn in -Span / 2 .. Span / 2.
inline constexpr int32_t Span = 24;

// The board position of cell (i, j): i * E1 + j * E2 + Offset.
engine::vec3 CellCentre(const BoardLayout::Cell& cell);

// Odd cells point the other way; their outposts are turned by 180 degrees.
bool IsOdd(const BoardLayout::Cell& cell);

// The horizontal angle of v taken in 0..360: a negative angle has 360 added.
float FullTurnAngle(const engine::vec3& v);

// The three cells sharing an edge with the cell: the slanted edges to (i - 1, j) and (i + 1, j), and the
// flat edge to (i, j - 1) for an even cell, to (i, j + 1) for an odd one.
std::array<BoardLayout::Cell, 3> Neighbours(const BoardLayout::Cell& cell);

// Whether a placed cell occupies the cell or one of its three edge neighbours.
bool HasNeighbor(std::span<const BoardLayout::Cell> placed, const BoardLayout::Cell& cell);

}  // namespace PlayScene::TriangleLattice
