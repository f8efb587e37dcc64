#pragma once
#include <memory>

namespace engine {
class AudioMixer;
class Scene;
}  // namespace engine
namespace Audio {
class AudioManager;
}

namespace scenes {

// The sound every screen shares: the scene's audio manager, which makes the run's one music player
// when it is the first, and the effects mixer.
class SceneAudio {
public:
    // Build it before a settings window, so that the window finds the music player published.
    static Audio::AudioManager& BuildManager(engine::Scene& scene);
    // The effects mixer asset, one per run: sound-effect sources route into its master group, whose
    // level follows the settings' "MasterVol".
    static std::shared_ptr<engine::AudioMixer> EffectsMixer();
};

}  // namespace scenes
