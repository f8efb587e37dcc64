#pragma once
#include <vector>

#include "mapgen/MapCatalog.h"

namespace engine {
class Scene;
}

namespace Firestore {
struct NewsSettings;
}

namespace scenes {

// The first scene of the build: for now a plain list of the match scenes, one button each, and the news.
class StartScene {
public:
    static void Build(engine::Scene& scene, const std::vector<PlayScene::MapInfo>& maps,
                      const Firestore::NewsSettings& news);
};

}  // namespace scenes
