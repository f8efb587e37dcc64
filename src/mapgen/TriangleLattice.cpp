/*
 * Maps cell indices to positions on a lattice of alternating triangles and finds the cells that
 * share an edge.
 */
#include "mapgen/TriangleLattice.h"

namespace PlayScene::TriangleLattice {

const engine::vec3 E1 = kSide * engine::vec3(0.5f, 0.0f, 0.0f);
const engine::vec3 E2 = kHeight * engine::vec3(0.0f, 0.0f, 1.0f);
const engine::vec3 Offset(0.0f, 0.0f, -0.658037f);

engine::vec3 CellCentre(const BoardLayout::Cell& cell) {
    return static_cast<float>(cell.i) * E1 + static_cast<float>(cell.j) * E2 + Offset;
}

// Comparing with 0 also handles negative sums: -3 % 2 is -1 in C++, which still counts as odd.
bool IsOdd(const BoardLayout::Cell& cell) { return (cell.i + cell.j) % 2 != 0; }

float FullTurnAngle(const engine::vec3& v) { return BoardLayout::Angle360(BoardLayout::HorizontalAngle(v)); }

std::array<BoardLayout::Cell, 3> Neighbours(const BoardLayout::Cell& c) {
    // Stepping across flips the parity, so the relation is mutual: odd (1, 0) reaches (1, 1), and
    // even (1, 1) reaches back to (1, 0).
    const int32_t across = IsOdd(c) ? c.j + 1 : c.j - 1;
    return {{{c.i + 1, c.j}, {c.i - 1, c.j}, {c.i, across}}};
}

bool HasNeighbor(std::span<const BoardLayout::Cell> placed, const BoardLayout::Cell& cell) {
    const auto around = Neighbours(cell);
    for (const BoardLayout::Cell& p : placed) {
        if (p == cell) return true;
        for (const BoardLayout::Cell& n : around)
            if (p == n) return true;
    }
    return false;
}

}  // namespace PlayScene::TriangleLattice
