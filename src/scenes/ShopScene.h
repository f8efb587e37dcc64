#pragma once
#include <memory>

namespace engine {
class Scene;
}
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// "Shop": every skin as a card in a sideways list (its picture rendered from its figure, its name, and
// a buy button with the price or an equip button), the coin balance, and the way back to "Start".
class ShopScene {
public:
    static void Build(engine::Scene& scene, std::shared_ptr<Shop::ShopDatabase> skins);
};

}  // namespace scenes
