#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays clips through the installed back end. The playback position follows frame time (Time), so
// isPlaying() turns false when a clip that does not loop has played its length, with or without a device.
// Disabling the component or deactivating its object stops it; enabling plays the clip again when
// playOnAwake is set.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0 .. 1
    float pitch = 1.0f;   // playback rate
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // From the start of the clip (also when paused).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip on top of whatever plays, once, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (not paused, not at its end).
    bool isPlaying() const;
    bool isPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float time() const;
    // What the back end is given: volume × the mixer group's gain, 0 when muted.
    float effectiveVolume() const;
    AudioBackend::Voice voice() const { return _voice; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Passes level and pitch changes on to the back end and lets finished sounds go.
    void Update() override;

private:
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale;
        double start;
        float rate;
        AudioBackend::Voice voice;
    };
    double position() const;  // seconds of clip played since Play, not wrapped
    bool MainSounding() const;
    static bool OneShotSounding(const OneShot& s);

    bool _playing = false;
    bool _paused = false;
    double _basePosition = 0.0;  // position at _baseTime
    double _baseTime = 0.0;
    float _rate = 1.0f;
    float _sentVolume = -1.0f;
    AudioBackend::Voice _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
