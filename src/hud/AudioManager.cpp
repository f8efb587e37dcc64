#include "hud/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "hud/Audio.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace Audio {

void AudioManager::Start() {
    using Global::StaticInformation;
    if (StaticInformation::Music()) return;

    if (!audioTemplate) {
        engine::Log::Error("AudioManager: no music player template");
        return;
    }
    engine::GameObject* clone = engine::Instantiate(audioTemplate);
    auto* player = clone ? clone->GetComponent<Global::Audio>() : nullptr;
    if (!player) {
        engine::Log::Error("AudioManager: the music player template '" + audioTemplate.name + "' has no Audio");
        if (clone) engine::Destroy(clone);
        return;
    }
    engine::DontDestroyOnLoad(clone);
    StaticInformation::SetMusic(player);

    if (effectsMixer)
        effectsMixer->SetFloat("MasterVol", (Global::PlayerPrefsManager::GetEffectsVolume() - 1.0f) * StartupDbPerUnit);
    StaticInformation::SetEffectsMixer(effectsMixer);
}

}  // namespace Audio
