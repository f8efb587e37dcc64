#pragma once
#include "engine/core/Math.h"
#include "mapgen/MapCatalog.h"

// What a map's board can take, worked out from its data alone, so that the map list refuses a map that
// could never be set up before any match starts on it.
namespace PlayScene::OutpostCapacity {

// How close to a base centre the board keeps no surface (its floor is cut out of the board).
inline constexpr float kBaseFloor = 1.25f;
// The spawn area around a base: it must lie wholly on the board.
inline constexpr float kSpawnRadius = 0.75f;

// Whether the disc of `margin` around p lies inside the board's outline (a regular polygon of the layout).
bool OnBoard(const MapInfo& map, const engine::vec3& p, float margin = 0.0f);

// How many outposts the generator's own rules fit on the board: each outpost in its turn's sector, on a
// lattice cell with the board under it, off the base floors, no two on neighbouring cells, and near the
// centre for an around-centre map. Counted by taking, turn by turn, the first free cell of the sector;
// at most `cap`.
int Count(const MapInfo& map, int cap);

}  // namespace PlayScene::OutpostCapacity
