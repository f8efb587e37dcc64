#pragma once

namespace engine {
class Scene;
}
namespace PlayScene {
class GameManager;
}

namespace scenes {

// The match's screen: the overlay canvas with its templates, the minimap and the game-over screen.
class MatchHud {
public:
    static void Build(engine::Scene& scene, PlayScene::GameManager& gm);
};

}  // namespace scenes
