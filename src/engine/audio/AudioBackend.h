#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Where sources send their sound. Sources keep the playback state themselves, so a back end only
// makes noise; the silent one (the default, and every headless run) makes none.
class AudioBackend {
public:
    using Voice = uint64_t;  // 0 is no voice

    struct VoiceParams {
        float volume = 1.0f;  // linear, mixer and source levels already applied
        float pitch = 1.0f;
        bool loop = false;
        float startSeconds = 0.0f;
    };

    virtual ~AudioBackend() = default;
    virtual Voice Play(const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice) = 0;
    virtual void Resume(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;

    static AudioBackend& current();
    // Installs a back end; null puts the silent one back. Returns the previous one.
    static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
