#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "mapgen/MapCatalog.h"

namespace engine {
class Scene;
}
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// The map selection, "StageSelect": a 3D set with every map as a miniature of its board, the figure in
// the equipped skin on the three-sided difficulty cylinder, the turning backdrop with its three looks,
// the 3D play button; over it the carousel's controls (stage 0), the colour and difficulty controls
// (stage 1), the skin picker and the scene-change fade.
class StageSelectScene {
public:
    // Where the cylinder stands in each stage: its top is under the figure's feet.
    static constexpr float kPedestalLength = 1.8f;
    static engine::vec3 PedestalUp() { return {0.0f, -1.2f - kPedestalLength * 0.5f, 14.2f}; }
    static engine::vec3 PedestalDown() { return {0.0f, -3.24f - kPedestalLength * 0.5f, 13.4f}; }
    // The play button, shown in stage 1 and sunk out of sight in stage 0.
    static engine::vec3 PlayButtonShown() { return {7.6f, -0.4f, 13.4f}; }
    static engine::vec3 PlayButtonHidden() { return {7.6f, -20.0f, 13.4f}; }

    static void Build(engine::Scene& scene, const std::vector<PlayScene::MapInfo>& maps,
                      std::shared_ptr<Shop::ShopDatabase> skins);
};

}  // namespace scenes
