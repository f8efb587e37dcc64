#pragma once
#include <memory>

namespace engine {
class AudioMixer;
class GameObject;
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
    // The on-screen deselect button on the HUD canvas (made on the first call), hidden until pieces are
    // selected. Call after Build.
    static engine::GameObject* BuildDeselectButton(engine::Scene& scene);
    // The effects mixer asset, one per run: sound-effect sources route into its master group, whose
    // level follows the settings' "MasterVol".
    static std::shared_ptr<engine::AudioMixer> EffectsMixer();
};

}  // namespace scenes
