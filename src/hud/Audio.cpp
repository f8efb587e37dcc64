#include "hud/Audio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "progress/PlayerPrefsManager.h"

namespace Global {
namespace {
constexpr float kEpsilon = 0.001f;
}

void Audio::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (auto* source = _audioSource.get()) source->volume = PlayerPrefsManager::GetMusicVolume();
}

void Audio::Start() {
    if (!_audioSource) Awake();
    if (GetVolume() > kEpsilon) PlayMusic();
}

void Audio::PlayMusic() {
    auto* source = _audioSource.get();
    if (!source || source->isPlaying()) return;
    if (source->isPaused())
        source->UnPause();
    else
        source->Play();
}

void Audio::StopMusic() {
    auto* source = _audioSource.get();
    if (source && source->isPlaying()) source->Pause();
}

void Audio::ChangeVolume(float volume) {
    auto* source = _audioSource.get();
    if (!source) return;
    if (std::fabs(volume - source->volume) <= kEpsilon) return;
    source->volume = volume;
    if (volume < kEpsilon)
        StopMusic();
    else
        PlayMusic();
    PlayerPrefsManager::SetMusicVolume(volume);
}

float Audio::GetVolume() const {
    auto* source = _audioSource.get();
    return source ? source->volume : 0.0f;
}

}  // namespace Global
