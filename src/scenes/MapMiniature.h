#pragma once
#include "engine/core/Prefab.h"
#include "mapgen/MapCatalog.h"

namespace scenes {

// A map as the map selection shows it: its own board, bases and outposts at a small scale, the outposts
// placed by the map's own board generator. The display name is the text label at "obj/name".
class MapMiniature {
public:
    static constexpr float kScale = 0.5f;
    // Turned towards the camera, which looks down on the set at a shallower angle than a match's.
    static constexpr float kTilt = -20.0f;

    static engine::Prefab Template(const PlayScene::MapInfo& map);
};

}  // namespace scenes
