/*
 * Maps integer cell indices to positions on a hexagonal lattice and tells which cells touch, so
 * that outposts can be kept apart.
 */
#include "mapgen/HexagonLattice.h"

namespace PlayScene::HexagonLattice {

namespace {
constexpr float kScale = 0.62040323f;
}

const engine::vec3 E1 = kScale * engine::vec3(0.0f, 0.0f, -1.7320508f);
const engine::vec3 E2 = kScale * engine::vec3(1.5f, 0.0f, -2.598076f);

engine::vec3 CellCentre(const BoardLayout::Cell& cell) {
    return static_cast<float>(cell.i) * E1 + static_cast<float>(cell.j) * E2;
}

std::array<BoardLayout::Cell, 6> Neighbours(const BoardLayout::Cell& c) {
    // The steps are plus or minus E1, E2 - E1 and E2 - 2 * E1, each about 1.0746 long. E2 itself
    // is about 1.861 long, so (i, j + 1) is not a neighbour.
    return {{{c.i + 1, c.j},
             {c.i - 1, c.j},
             {c.i - 1, c.j + 1},
             {c.i + 1, c.j - 1},
             {c.i - 2, c.j + 1},
             {c.i + 2, c.j - 1}}};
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

}  // namespace PlayScene::HexagonLattice
