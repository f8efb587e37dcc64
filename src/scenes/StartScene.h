#pragma once
#include <vector>

#include "mapgen/MapCatalog.h"

namespace engine {
class Scene;
}

namespace scenes {

// The first scene of the build: for now a plain list of the match scenes, one button each.
class StartScene {
public:
    static void Build(engine::Scene& scene, const std::vector<PlayScene::MapInfo>& maps);
};

}  // namespace scenes
