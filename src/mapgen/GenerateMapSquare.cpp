/*
 * Fills the square board by drawing random points in the board's world box, snapping each to its
 * grid cell's centre and keeping the centres that pass every test. No list of cells is needed, as
 * the repeat and neighbour tests work on the centres themselves. The box and the bases are worked
 * out once, before the first draw.
 */
#include "mapgen/GenerateMapSquare.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "mapgen/BoardLayout.h"
#include "mapgen/OutpostPlacement.h"
#include "mapgen/SquareGrid.h"
#include "match/GameManager.h"
#include "match/Outpost.h"

namespace PlayScene {

namespace {
constexpr int kBaseCount = 4;
}

// Each vertex is taken to world space before comparing, so the box also fits a turned or scaled
// board. A collider without vertices gives a zero box at the origin.
void GenerateMapSquare::WorldBounds(const engine::MeshCollider& collider, engine::vec3& min, engine::vec3& max) {
    const engine::Transform& t = collider.transform();
    min = engine::vec3(0.0f);
    max = engine::vec3(0.0f);
    bool first = true;
    for (const engine::vec3& v : collider.vertices()) {
        const engine::vec3 w = t.TransformPoint(v + collider.center);
        // The first vertex replaces the zero start; otherwise a board lying from x = 3 to 7 would
        // get a box from 0 to 7.
        min = first ? w : glm::min(min, w);
        max = first ? w : glm::max(max, w);
        first = false;
    }
}

void GenerateMapSquare::Generate() {
    _boardCollider = &OutpostPlacement::BoardCollider(*this, gM, boardObject);
    engine::vec3 boxMin, boxMax;
    WorldBounds(*_boardCollider, boxMin, boxMax);
    const engine::vec3 size = boxMax - boxMin;

    const std::vector<engine::vec3> bases = OutpostPlacement::BasePositions(*this, *gM, kBaseCount);

    const auto placed = [&] { return _outpostCoords.size(); };
    OutpostPlacement::PlaceUntil(*this, numberOfOutposts, MaxTriesPerOutpost, placed, [&] {
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        // Only x and z are random, with y at the bottom of the box. For x from -4 to 4, r1 = 0.75
        // gives 2.
        const engine::vec3 q = boxMin + engine::vec3(size.x * r1, 0.0f, size.z * r2);
        const engine::vec3 c = SquareGrid::CellCentre(q);

        // The count moves on only after a placement, so outposts 0 and 4 share a quadrant.
        const auto& sector = BoardLayout::SectorForIndex(SquareGrid::Sectors, _outpostCoords.size());
        if (!BoardLayout::InSector(BoardLayout::HorizontalAngle(c), sector)) return false;
        // The test starts 5 above the centre itself, without the outward push that
        // OutwardTestPoint adds.
        if (!OutpostPlacement::BoardBelow(*_boardCollider, c + engine::vec3(0.0f, 5.0f, 0.0f))) return false;
        if (std::find(_outpostCoords.begin(), _outpostCoords.end(), c) != _outpostCoords.end()) return false;
        // Only a base standing exactly on a cell centre blocks it; the board's hole under a base does the rest.
        if (std::find(bases.begin(), bases.end(), c) != bases.end()) return false;
        if (SquareGrid::HasNeighbor(_outpostCoords, c)) return false;
        if (generateAroundCenter && !BoardLayout::WithinRadius(c)) return false;

        _outpostCoords.push_back(c);
        Outpost& outpost = OutpostPlacement::Clone(*this, *gM, c);
        gM->events.OutpostPlaced(outpost);
        return true;
    });
}

std::vector<Outpost*> GenerateMapSquare::GETOutposts() { return gameObject().GetComponentsInChildren<Outpost>(); }

}  // namespace PlayScene
