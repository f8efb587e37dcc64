#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {
class Scene;
class Texture;
}  // namespace engine
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// The skins' pictures, rendered from their own figures: every skin gets a stand far from the set with
// its figure and a camera that films it into a picture on the "Pictures" layer. By image name.
class SkinPictures {
public:
    static constexpr int kSize = 128;

    static std::map<std::string, std::shared_ptr<engine::Texture>> Build(engine::Scene& scene,
                                                                         const Shop::ShopDatabase& skins,
                                                                         int size = kSize);
};

}  // namespace scenes
