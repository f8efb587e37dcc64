#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class AudioMixer;
}

namespace Audio {

// Placed in scenes: the first one to run creates the music player, keeps it across loads and publishes
// it and the effects mixer in the run state. Later ones do nothing.
class AudioManager : public engine::Component {
public:
    // The level the effects start at: (stored volume - 1) x this, in decibels.
    static constexpr float StartupDbPerUnit = 80.0f;

    // Authored.
    engine::Prefab audioTemplate;  // its root carries a Global::Audio and the AudioSource
    std::shared_ptr<engine::AudioMixer> effectsMixer;

    void Start() override;
};

}  // namespace Audio
