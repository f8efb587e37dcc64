#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace PlayScene {
class GameManager;
}

namespace scenes {

// The match's screen: the overlay canvas with its templates, the minimap and the game-over screen.
class MatchHud {
public:
    static void Build(engine::Scene& scene, PlayScene::GameManager& gm);
    // The on-screen deselect button on the HUD canvas (made on the first call), hidden until pieces are
    // selected. Call after Build.
    static engine::GameObject* BuildDeselectButton(engine::Scene& scene);
};

}  // namespace scenes
