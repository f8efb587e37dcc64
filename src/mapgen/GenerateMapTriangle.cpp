/*
 * Fills the triangle board by drawing random lattice cells and keeping those that pass every test,
 * each outpost going to the sector its number selects. A kept cell is recorded twice, as a centre
 * for the repeat test and as indices for the neighbour test. The indices also decide whether the
 * outpost is turned.
 */
#include "mapgen/GenerateMapTriangle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "mapgen/OutpostPlacement.h"
#include "mapgen/TriangleLattice.h"
#include "match/GameManager.h"
#include "match/Outpost.h"

namespace PlayScene {

namespace {
constexpr int kBaseCount = 3;
}

void GenerateMapTriangle::Generate() {
    _boardCollider = &OutpostPlacement::BoardCollider(*this, gM, boardObject);
    const std::vector<engine::vec3> bases = OutpostPlacement::BasePositions(*this, *gM, kBaseCount);

    const auto placed = [&] { return _outpostCoords.size(); };
    OutpostPlacement::PlaceUntil(*this, numberOfOutposts, MaxTriesPerOutpost, placed, [&] {
        BoardLayout::Cell cell;
        cell.i = BoardLayout::DrawIndex(engine::Random::value(), TriangleLattice::Span);
        cell.j = BoardLayout::DrawIndex(engine::Random::value(), TriangleLattice::Span);
        const engine::vec3 p = TriangleLattice::CellCentre(cell);

        // Outposts 0, 3 and 6 share the first sector, and a failed draw does not move on to the
        // next.
        const auto& sector = BoardLayout::SectorForIndex(TriangleLattice::Sectors, _outpostCoords.size());
        // The angle comes from the lattice's own FullTurnAngle, so the sector table must use the
        // same range of degrees.
        if (!BoardLayout::InSector(TriangleLattice::FullTurnAngle(p), sector)) return false;
        if (HasNeighbor(cell)) return false;
        if (!OutpostPlacement::BoardBelow(*_boardCollider, BoardLayout::OutwardTestPoint(p))) return false;
        // Exact comparison is enough, since a repeated cell goes through the same arithmetic to
        // the same centre.
        if (std::find(_outpostCoords.begin(), _outpostCoords.end(), p) != _outpostCoords.end()) return false;
        if (!BoardLayout::ClearOfBases(p, bases)) return false;
        if (generateAroundCenter && !BoardLayout::WithinRadius(p)) return false;

        _outpostCoords.push_back(p);
        Outpost& outpost = OutpostPlacement::Clone(*this, *gM, p);
        _allPos.push_back(cell);
        // The turn flips the outpost onto the orientation of the odd cells.
        if (TriangleLattice::IsOdd(cell)) outpost.transform().Rotate(engine::vec3(0.0f, 0.0f, 180.0f));
        // Raised after the turn, so that listeners find the outpost in its final orientation.
        gM->events.OutpostPlaced(outpost);
        return true;
    });
}

std::vector<Outpost*> GenerateMapTriangle::GETOutposts() { return gameObject().GetComponentsInChildren<Outpost>(); }

bool GenerateMapTriangle::HasNeighbor(const BoardLayout::Cell& cell) const {
    return TriangleLattice::HasNeighbor(_allPos, cell);
}

}  // namespace PlayScene
