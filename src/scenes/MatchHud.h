#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace PlayScene {
class GameManager;
class MainCanvasController;
class MatchTally;
}  // namespace PlayScene
namespace engine {
class RectTransform;
}

namespace scenes {

// The match's screen: the overlay canvas with its templates, the minimap and the game-over screen.
class MatchHud {
public:
    // `matchBar`: with the bar of shares and time (the practice match has its lessons to show instead).
    // Returns the overlays' controller, for what else the banners must keep clear of.
    static PlayScene::MainCanvasController& Build(engine::Scene& scene, PlayScene::GameManager& gm,
                                                  bool matchBar = true);
    // The on-screen deselect button on the HUD canvas (made on the first call), hidden until pieces are
    // selected. Call after Build.
    static engine::GameObject* BuildDeselectButton(engine::Scene& scene);
    // The match bar at the foot of the HUD canvas `hud`, reading the match and its tally.
    static engine::RectTransform* BuildMatchBar(engine::Scene& scene, engine::GameObject& hud,
                                                PlayScene::GameManager& gm, PlayScene::MatchTally& tally);
};

}  // namespace scenes
