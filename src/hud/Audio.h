#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace Global {

// The music player: one per run, kept across scene loads so the music never breaks off. Its clip and
// looping are authored on the template's audio source (with playOnAwake off: this decides).
class Audio : public engine::Component {
public:
    static constexpr float MaxMusicValue = 0.8f;

    // Start playback if it is not playing (a paused track goes on where it stopped).
    void PlayMusic();
    // Pause playback if it is playing.
    void StopMusic();
    // Sets, applies and stores the linear volume; a change of a thousandth or less does nothing.
    void ChangeVolume(float volume);
    void MuteAudio() { ChangeVolume(0.0f); }
    void MaxAudio() { ChangeVolume(MaxMusicValue); }
    float GetVolume() const;

    engine::AudioSource* audioSource() const { return _audioSource.get(); }

    // Takes the source and the stored volume at creation, so that a settings panel starting in the
    // same frame already reads the right volume.
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace Global
