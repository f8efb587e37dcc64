/*
 * Fills the hexagon board by drawing random lattice cells and keeping those that pass every test.
 * The number of outposts placed so far picks the sector for the next one, and the kept cells and
 * centres feed the later tests. The two lists grow together, one entry each per outpost.
 */
#include "mapgen/GenerateMapHexagon.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "mapgen/HexagonLattice.h"
#include "mapgen/OutpostPlacement.h"
#include "match/GameManager.h"
#include "match/Outpost.h"

namespace PlayScene {

namespace {
constexpr int kBaseCount = 6;
}

void GenerateMapHexagon::Generate() {
    _boardCollider = &OutpostPlacement::BoardCollider(*this, gM, boardObject);
    const std::vector<engine::vec3> bases = OutpostPlacement::BasePositions(*this, *gM, kBaseCount);

    // Each try costs at most one ray cast.
    const auto placed = [&] { return _outpostCoords.size(); };
    OutpostPlacement::PlaceUntil(*this, numberOfOutposts, MaxTriesPerOutpost, placed, [&] {
        BoardLayout::Cell cell;
        // With a span of 10, r = 0 gives -5, 0.5 gives 0 and 1 gives 5.
        cell.i = BoardLayout::DrawIndex(engine::Random::value(), HexagonLattice::Span);
        cell.j = BoardLayout::DrawIndex(engine::Random::value(), HexagonLattice::Span);
        const engine::vec3 p = HexagonLattice::CellCentre(cell);

        // A rejected draw leaves the count alone, so the same sector is tried until it gets its
        // outpost; outposts 0 and 6 share one.
        const auto& sector = BoardLayout::SectorForIndex(HexagonLattice::Sectors, _outpostCoords.size());
        if (!BoardLayout::InSector(BoardLayout::HorizontalAngle(p), sector)) return false;
        // The sector and neighbour tests come before the ray cast, so a draw they reject costs
        // none.
        if (HasNeighbor(cell)) return false;
        if (!OutpostPlacement::BoardBelow(*_boardCollider, BoardLayout::OutwardTestPoint(p))) return false;
        if (std::find(_outpostCoords.begin(), _outpostCoords.end(), p) != _outpostCoords.end()) return false;
        if (!BoardLayout::ClearOfBases(p, bases)) return false;
        if (generateAroundCenter && !BoardLayout::WithinRadius(p)) return false;

        _outpostCoords.push_back(p);
        Outpost& outpost = OutpostPlacement::Clone(*this, *gM, p);
        _allPos.push_back(cell);
        // Raised last, when both lists already hold the new outpost.
        gM->events.OutpostPlaced(outpost);
        return true;
    });
}

std::vector<Outpost*> GenerateMapHexagon::GETOutposts() { return gameObject().GetComponentsInChildren<Outpost>(); }

bool GenerateMapHexagon::HasNeighbor(const BoardLayout::Cell& cell) const {
    return HexagonLattice::HasNeighbor(_allPos, cell);
}

}  // namespace PlayScene
