#pragma once
#include <functional>
#include <memory>

#include "mapgen/MapCatalog.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace PlayScene {
class AllianceGroup;
class GameManager;
}  // namespace PlayScene
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// Builds one match scene from its map: board, bases, groups, the generator, the match manager, the
// camera, the HUD and every template the match clones.
class MatchScene {
public:
    static void Build(engine::Scene& scene, const PlayScene::MapInfo& map, std::shared_ptr<Shop::ShopDatabase> skins);

    // The match alone, with no one to watch or command it: the sun, the board with its bases and
    // navigation, the camera, one group per colour, the board generator and the match manager with its
    // templates. The two functions put the manager's and each group's component on their objects, so that
    // the start screen's backdrop plays with its own classes. Returns the manager.
    using AddManager = std::function<PlayScene::GameManager&(engine::GameObject&)>;
    using AddGroup = std::function<PlayScene::AllianceGroup&(engine::GameObject&)>;
    static PlayScene::GameManager& BuildMatch(engine::Scene& scene, const PlayScene::MapInfo& map,
                                              std::shared_ptr<Shop::ShopDatabase> skins, const AddManager& addManager,
                                              const AddGroup& addGroup);
};

}  // namespace scenes
