#include "mapgen/GenerateMapHexagon.h"

#include "mapgen/HexagonLattice.h"

namespace PlayScene {

void GenerateMapHexagon::Generate() {}

std::vector<Outpost*> GenerateMapHexagon::GETOutposts() { return {}; }

bool GenerateMapHexagon::HasNeighbor(const BoardLayout::Cell& cell) const {
    return HexagonLattice::HasNeighbor(_allPos, cell);
}

}  // namespace PlayScene
