/*
 * Sets up a scene's sound: an AudioManager on an object of its own, given a template for the music
 * player and the mixer for effects. Managers are made per scene, but the mixer is one object that
 * they share.
 */
#include "scenes/SceneAudio.h"

#include "art/Sounds.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "hud/Audio.h"
#include "hud/AudioManager.h"

namespace scenes {
namespace {

// The music player template: a looping tune; the player starts it itself.
engine::Prefab MusicPlayerTemplate() {
    return {"Music", [](engine::Scene& s, engine::Transform* parent) {
                auto* root = s.CreateGameObject("Music", parent);
                auto* source = root->AddComponent<engine::AudioSource>();
                source->clip = art::sounds::Music();
                source->loop = true;
                source->playOnAwake = false;
                root->AddComponent<Global::Audio>();
                return root;
            }};
}

}  // namespace

Audio::AudioManager& SceneAudio::BuildManager(engine::Scene& s) {
    auto* manager = s.CreateGameObject("AudioManager")->AddComponent<Audio::AudioManager>();
    manager->audioTemplate = MusicPlayerTemplate();
    // The manager shares ownership of the mixer, so it does not end with the scene.
    manager->effectsMixer = EffectsMixer();
    return *manager;
}

std::shared_ptr<engine::AudioMixer> SceneAudio::EffectsMixer() {
    // Made on the first call and kept until the program ends, so a volume set on it carries over
    // to later scenes.
    static const auto mixer = [] {
        auto m = engine::AudioMixer::Create("Effects");
        m->ExposeParameter("MasterVol", 0.0f);
        // Must be the same name as the parameter exposed above, as it ties the master group's
        // volume to it.
        m->master()->volumeParameter = "MasterVol";
        return m;
    }();
    return mixer;
}

}  // namespace scenes
