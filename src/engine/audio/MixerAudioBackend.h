#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Plays voices on SDL_mixer channels. Each clip is converted to the device's format once and the copy
// kept on the clip (freed with it). A voice's level is the linear volume the source sends (its own
// volume times its mixer group's gain). Pitch is not applied: voices play at the clip's own rate, while
// the sources still keep time at their pitch. When every channel is busy a new voice stays silent
// rather than cut another (the music) short.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null, with one log line, when there is none. SDL_AUDIODRIVER picks the
    // driver as usual.
    static std::unique_ptr<MixerAudioBackend> Open(int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    Voice Play(const AudioClip& clip, const VoiceParams& params) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice) override;
    void Resume(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetPitch(Voice voice, float pitch) override;

    // The voice is on a channel, playing and not paused.
    bool IsSounding(Voice voice) const;
    // The channel level a voice has, 0 .. 128; -1 when it holds no channel.
    int ChannelVolume(Voice voice) const;
    // The clip in the device's format (converted on first use).
    const Mix_Chunk* ChunkFor(const AudioClip& clip);

    int frequency() const { return _frequency; }
    int channels() const { return _deviceChannels; }
    int bytesPerFrame() const;

    static int MixVolume(float linear);

private:
    MixerAudioBackend(int frequency, unsigned short format, int deviceChannels, int channels);
    int ChannelOf(Voice voice) const;

    int _frequency;
    unsigned short _format;
    int _deviceChannels;
    std::vector<Voice> _channelVoice;  // which voice each channel last started
    Voice _next = 0;
};

}  // namespace engine
