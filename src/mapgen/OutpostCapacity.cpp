/*
 * Counts how many outposts a board holds by filling it step by step without random draws, so the
 * same map gives the same count. Candidates collects the lattice cells that pass the board, base
 * floor and centre tests, and Link records which of them are neighbours. Count then goes through
 * the sectors in turn, takes the first free cell and blocks its neighbours. OnBoard is the outline
 * test, used for the candidates here and for the base positions when the map list is read.
 */
#include "mapgen/OutpostCapacity.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "mapgen/BoardLayout.h"
#include "mapgen/HexagonLattice.h"
#include "mapgen/SquareGrid.h"
#include "mapgen/TriangleLattice.h"

namespace PlayScene::OutpostCapacity {
namespace {

constexpr float kPi = 3.14159265358979f;
// The board's cut-out under a base follows a grid of this cell size, so it reaches a little further.
constexpr float kCutCell = 0.25f;

int Sides(BoardShape shape) { return AllianceCount(shape); }

// The angle of the outline's first corner, as the board is drawn.
float FirstCorner(BoardShape shape) {
    switch (shape) {
        case BoardShape::Hexagon:
            return 30.0f;
        case BoardShape::Square:
            return 45.0f;
        case BoardShape::Triangle:
            return 90.0f;
    }
    return 0.0f;
}

bool OffBaseFloors(const MapInfo& map, const engine::vec3& p) {
    // The height is left out, so the distance is flat. A point needs to be more than 1.25 + 0.25 *
    // 1.5 = 1.625 from a base centre; exactly 1.625 still counts as on the floor.
    for (const engine::vec3& b : map.bases)
        if (glm::length(engine::vec3(p.x - b.x, 0.0f, p.z - b.z)) <= kBaseFloor + kCutCell * 1.5f) return false;
    return true;
}

// One candidate cell: where it stands, its sector's angle and its neighbours' indices among the candidates.
struct Candidate {
    engine::vec3 p;
    float angle;
    std::vector<size_t> neighbours;
    // A cell stops being free once it is taken itself or blocked by a taken neighbour; neither
    // flag is cleared again during a count.
    bool taken = false;
    bool blocked = false;
};

template <class Neighbours>
void Link(std::vector<Candidate>& all, Neighbours&& areNeighbours) {
    // Visits each pair once and records it on both sides. The links are indices into the list, so
    // the list must not be reordered or shortened afterwards.
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = a + 1; b < all.size(); ++b)
            if (areNeighbours(a, b)) {
                all[a].neighbours.push_back(b);
                all[b].neighbours.push_back(a);
            }
}

std::vector<Candidate> Candidates(const MapInfo& map) {
    std::vector<Candidate> all;
    // Two points are tested: the board and base floor tests use `test`, which may be shifted from
    // the cell, while the centre test and the stored position use p. The result tells the caller
    // whether the cell was added.
    auto keep = [&](const engine::vec3& p, const engine::vec3& test, float angle) {
        if (!OnBoard(map, test) || !OffBaseFloors(map, test)) return false;
        if (map.aroundCenter && !BoardLayout::WithinRadius(p)) return false;
        all.push_back({p, angle, {}});
        return true;
    };
    switch (map.layout) {
        case BoardShape::Hexagon: {
            std::vector<BoardLayout::Cell> cells;
            for (int i = -HexagonLattice::Span / 2; i <= HexagonLattice::Span / 2; ++i)
                for (int j = -HexagonLattice::Span / 2; j <= HexagonLattice::Span / 2; ++j) {
                    const engine::vec3 p = HexagonLattice::CellCentre({i, j});
                    // A cell is stored only when keep added a candidate, so cells[a] and all[a]
                    // describe the same cell, which Link relies on.
                    if (keep(p, BoardLayout::OutwardTestPoint(p, 0.1f, 0.0f), BoardLayout::HorizontalAngle(p)))
                        cells.push_back({i, j});
                }
            Link(all,
                 [&](size_t a, size_t b) { return HexagonLattice::HasNeighbor(std::span(&cells[a], 1), cells[b]); });
            break;
        }
        case BoardShape::Square: {
            // Covers the outline with a cell to spare: a radius of 8 gives half = 9, so the
            // centres run from -8.5 to 8.5 on both axes.
            const int half = static_cast<int>(std::ceil(map.boardRadius)) + 1;
            for (int i = -half; i < half; ++i)
                for (int j = -half; j < half; ++j) {
                    const engine::vec3 c = SquareGrid::CellCentre(engine::vec3(i + 0.5f, 0.0f, j + 0.5f));
                    keep(c, c, BoardLayout::HorizontalAngle(c));
                }
            // Neighbours are found from the stored positions, so no separate cell list is needed
            // here.
            Link(all, [&](size_t a, size_t b) { return SquareGrid::HasNeighbor(std::span(&all[a].p, 1), all[b].p); });
            break;
        }
        case BoardShape::Triangle: {
            std::vector<BoardLayout::Cell> cells;
            for (int i = -TriangleLattice::Span / 2; i <= TriangleLattice::Span / 2; ++i)
                for (int j = -TriangleLattice::Span / 2; j <= TriangleLattice::Span / 2; ++j) {
                    const engine::vec3 p = TriangleLattice::CellCentre({i, j});
                    if (keep(p, BoardLayout::OutwardTestPoint(p, 0.1f, 0.0f), TriangleLattice::FullTurnAngle(p)))
                        cells.push_back({i, j});
                }
            Link(all,
                 [&](size_t a, size_t b) { return TriangleLattice::HasNeighbor(std::span(&cells[a], 1), cells[b]); });
            break;
        }
    }
    return all;
}

std::span<const BoardLayout::Sector> SectorsOf(BoardShape shape) {
    switch (shape) {
        case BoardShape::Hexagon:
            return HexagonLattice::Sectors;
        case BoardShape::Square:
            return SquareGrid::Sectors;
        case BoardShape::Triangle:
            return TriangleLattice::Sectors;
    }
    return {};
}

}  // namespace

bool OnBoard(const MapInfo& map, const engine::vec3& p, float margin) {
    const int n = Sides(map.layout);
    // The distance from the centre to an edge's middle. For a radius of 8 it is about 6.93 on a
    // hexagon, 5.66 on a square and 4 on a triangle.
    const float apothem = map.boardRadius * std::cos(kPi / static_cast<float>(n));
    for (int k = 0; k < n; ++k) {
        // The outward normal of edge k, in the outline's own turn (from +x towards -z).
        const float a =
            (FirstCorner(map.layout) + 360.0f * (static_cast<float>(k) + 0.5f) / static_cast<float>(n)) * kPi / 180.0f;
        // The dot product of p with the edge's normal; z is subtracted because the angle turns
        // towards -z. The margin moves each edge inwards, and a point exactly on the moved edge
        // still passes.
        if (p.x * std::cos(a) - p.z * std::sin(a) > apothem - margin) return false;
    }
    return true;
}

int Count(const MapInfo& map, int cap) {
    std::vector<Candidate> all = Candidates(map);
    const auto sectors = SectorsOf(map.layout);
    int placed = 0;
    while (placed < cap) {
        const BoardLayout::Sector& sector = BoardLayout::SectorForIndex(sectors, static_cast<size_t>(placed));
        // Takes the first match in the order the candidates were listed.
        auto free = std::find_if(all.begin(), all.end(), [&](const Candidate& c) {
            return !c.taken && !c.blocked && BoardLayout::InSector(c.angle, sector);
        });
        // The number placed chooses the sector, so a full sector ends the count even if other
        // sectors still have free cells.
        if (free == all.end()) break;
        free->taken = true;
        for (size_t n : free->neighbours) all[n].blocked = true;
        ++placed;
    }
    return placed;
}

}  // namespace PlayScene::OutpostCapacity
