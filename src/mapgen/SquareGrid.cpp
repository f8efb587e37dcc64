/*
 * Snaps positions to unit cell centres and finds edge-adjacent cells by comparing those centres.
 */
#include "mapgen/SquareGrid.h"

#include <algorithm>
#include <cmath>

namespace PlayScene::SquareGrid {

engine::vec3 CellCentre(const engine::vec3& q) { return {std::floor(q.x) + 0.5f, 0.0f, std::floor(q.z) + 0.5f}; }

std::array<engine::vec3, 4> Neighbours(const engine::vec3& c) {
    return {{c + engine::vec3(0.0f, 0.0f, 1.0f), c - engine::vec3(0.0f, 0.0f, 1.0f), c + engine::vec3(1.0f, 0.0f, 0.0f),
             c - engine::vec3(1.0f, 0.0f, 0.0f)}};
}

bool HasNeighbor(std::span<const engine::vec3> placed, const engine::vec3& c) {
    // Exact comparison works because the centres are half-integers such as -8.5, which floats hold
    // without rounding at board size.
    for (const engine::vec3& n : Neighbours(c))
        if (std::find(placed.begin(), placed.end(), n) != placed.end()) return true;
    return false;
}

}  // namespace PlayScene::SquareGrid
