#pragma once
#include <memory>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}
namespace Shop {
class ShopDatabase;
}

namespace scenes {

// The practice match ("Tutorial"): a board with one red and one blue group that never spawn, four red
// pieces by their base beside the outpost, a sleeping blue piece on its own base, two more outposts for
// free play, the match's screen, the camera rig, and the lesson with its panels in place of the input
// controllers. The camera looks along the board's length, so that the lesson's three views all frame it.
class TutorialScene {
public:
    static constexpr engine::vec3 kCameraEuler{32.0f, -57.0f, 0.0f};
    static constexpr float kStartSize = 2.4f;
    static constexpr engine::vec3 kRedBase{-11.47f, 0.0f, 3.62f};
    static constexpr engine::vec3 kBlueBase{-3.9f, 0.0f, -1.06f};
    // The outpost of the lesson. The enemy is placed on it in front of its tower, seen from the camera, so
    // that the fight there stays in front of the tower too.
    static constexpr engine::vec3 kOutpost{-9.74f, 0.0f, 5.56f};

    static void Build(engine::Scene& scene, std::shared_ptr<Shop::ShopDatabase> skins);
};

}  // namespace scenes
