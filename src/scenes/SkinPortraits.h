#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Scene;
class Texture;
}  // namespace engine
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// The skins' pictures, rendered from their own figures: a studio far below the scene where each skin's
// figure stands, in an alliance colour and at rest, before a camera that draws it into its picture
// every frame (so it breathes like a piece). Headless runs build the same objects and draw nothing.
class SkinPortraits {
public:
    static constexpr int kPixels = 256;
    // Where the studio stands, out of sight of the scene's own cameras.
    static constexpr float kStudioDepth = -60.0f;

    // Builds the studio; returns each picture by the skin's image name.
    static std::map<std::string, std::shared_ptr<engine::Texture>> Build(engine::Scene& scene,
                                                                         const Shop::ShopDatabase& skins,
                                                                         engine::vec4 backdrop, int alliance = 1);
};

}  // namespace scenes
