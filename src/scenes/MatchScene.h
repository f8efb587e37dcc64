#pragma once
#include <memory>

#include "mapgen/MapCatalog.h"

namespace engine {
class Scene;
}
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// Builds one match scene from its map: board, bases, groups, the generator, the match manager, the
// camera, the HUD and every template the match clones.
class MatchScene {
public:
    static void Build(engine::Scene& scene, const PlayScene::MapInfo& map, std::shared_ptr<Shop::ShopDatabase> skins);
};

}  // namespace scenes
