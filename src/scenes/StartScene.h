#pragma once
#include <memory>
#include <vector>

#include "mapgen/MapCatalog.h"

namespace engine {
class Scene;
}
namespace Shop {
class ShopDatabase;
}
namespace Start {
struct StartSettings;
}
namespace Firestore {
struct NewsSettings;
}

namespace scenes {

// The first scene of the build. Behind the menu a match of bots goes on for ever on the settings' board;
// in front, the menu column on the left (the title, the coins, play, shop, settings, tutorial, quit and
// the privacy policy) and, on the right, the room the panels open in: settings and news. The news and the
// achievements buttons sit in the top-right corner.
class StartScene {
public:
    static void Build(engine::Scene& scene, const std::vector<PlayScene::MapInfo>& maps,
                      std::shared_ptr<Shop::ShopDatabase> skins, const Start::StartSettings& settings,
                      const Firestore::NewsSettings& news);
};

}  // namespace scenes
