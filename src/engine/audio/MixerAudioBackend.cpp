/*
 * Maps voice numbers to SDL_mixer channels and feeds them clips converted to the device's format.
 * Open sets up SDL audio and the mixer, and the destructor undoes both. Play obtains the converted
 * chunk, takes a free channel and records the voice there; later calls look the channel up by
 * voice and do nothing when it has none. A finished voice keeps its entry until it is stopped or
 * the channel is reused.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A clip in one device format, kept on the clip. Freeing the chunk also silences any channel still
// playing it, so a clip may go while it sounds.
struct Converted {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The chunk points into these bytes without owning them, so they must not be resized while it
    // exists. The destructor body frees the chunk before the members go.
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;

    Converted() = default;
    // A copy would free the same chunk twice.
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// The clip's float frames resampled and converted to the device's format. Streamed through in slices:
// a one-shot conversion works in a buffer several times the result's size.
std::vector<Uint8> Convert(const AudioClip& clip, int frequency, Uint16 format, int channels) {
    const auto& data = clip.data();
    if (data.empty()) return {};
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.frequency(),
                                                 format, static_cast<Uint8>(channels), frequency);
    if (!stream) {
        Log::Error("sound '" + clip.name() + "' cannot be converted for the device: " + SDL_GetError());
        return {};
    }
    // Whole frames in, whole frames out.
    const size_t slice = 4096 * static_cast<size_t>(clip.channels());
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    std::vector<Uint8> buffer(4096 * frameBytes);
    const auto frames = static_cast<double>(data.size() / static_cast<size_t>(clip.channels()));
    std::vector<Uint8> out;
    // The estimate scales the length by the rate ratio: 22050 frames at 22050 Hz become 44100
    // frames at 44100 Hz. One spare buffer leaves room for rounding, so the vector rarely has to
    // grow.
    out.reserve(static_cast<size_t>(std::ceil(frames * frequency / clip.frequency())) * frameBytes + buffer.size());
    bool failed = false;
    auto drain = [&] {
        // SDL returns the number of bytes written, 0 when nothing is ready and a negative value on
        // error.
        for (int got; (got = SDL_AudioStreamGet(stream, buffer.data(), static_cast<int>(buffer.size()))) != 0;) {
            if (got < 0) {
                failed = true;
                return;
            }
            out.insert(out.end(), buffer.begin(), buffer.begin() + got);
        }
    };
    auto put = [&](const float* samples, size_t n) {
        // Once failed is set, later puts are skipped, so the loop below needs no early exit and
        // the stream is still freed.
        failed = failed || SDL_AudioStreamPut(stream, samples, static_cast<int>(n * sizeof(float))) != 0;
        if (!failed) drain();
    };
    // The last frame goes in alone: a flush that meets an empty staging buffer holds the resampler's
    // last frames back.
    const size_t body = data.size() - static_cast<size_t>(clip.channels());
    for (size_t at = 0; at < body; at += slice) put(data.data() + at, std::min(slice, body - at));
    put(data.data() + body, static_cast<size_t>(clip.channels()));
    // Flushing releases the samples the resampler still holds, hence one more drain after it.
    failed = failed || SDL_AudioStreamFlush(stream) != 0;
    if (!failed) drain();
    SDL_FreeAudioStream(stream);
    if (failed) {
        Log::Error("sound '" + clip.name() + "' cannot be converted for the device: " + SDL_GetError());
        return {};
    }
    return out;
}

// The sound libraries under SDL (ALSA, PulseAudio) write their own complaints to stderr while a device
// is looked for; on a machine without one that is a screenful before our single line. Held for the
// scope of the search only.
class QuietStderr {
public:
    QuietStderr() : _saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        // Redirects only when the original was saved, since otherwise it could not be restored.
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved;
};

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(int channels) {
    std::string problem;
    {
        // The inner scope restores stderr before the outcome is logged.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            problem = SDL_GetError();
        } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            problem = Mix_GetError();
            // No object will exist to do this in its destructor, so the successful init is
            // balanced here.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!problem.empty()) {
        Log::Info("no audio device, the game is silent: " + problem);
        return nullptr;
    }
    int frequency = 0, deviceChannels = 0;
    Uint16 format = 0;
    // Clips are converted to what the mixer reports, not to the values requested above.
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    const int got = Mix_AllocateChannels(std::max(1, channels));
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(frequency, format, deviceChannels, got));
}

MixerAudioBackend::MixerAudioBackend(int frequency, unsigned short format, int deviceChannels, int channels)
    : _frequency(frequency),
      _format(format),
      _deviceChannels(deviceChannels),
      _channelVoice(static_cast<size_t>(std::max(0, channels)), 0) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels stop first, then the mixer closes, then the SDL audio it runs on shuts down.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::bytesPerFrame() const { return SDL_AUDIO_BITSIZE(_format) / 8 * _deviceChannels; }

int MixerAudioBackend::MixVolume(float linear) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(linear > 0.0f)) return 0;
    // A level of 0.5 gives 64 of 128; anything above 1 is held at 128.
    return static_cast<int>(std::lround(std::min(linear, 1.0f) * MIX_MAX_VOLUME));
}

const Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    // The cast is unchecked, so native must hold nothing but a Converted. A failed conversion is
    // kept too: its null chunk is returned next time without converting or logging again.
    if (auto held = std::static_pointer_cast<Converted>(clip.native))
        if (held->frequency == _frequency && held->format == _format && held->channels == _deviceChannels)
            return held->chunk;
    auto c = std::make_shared<Converted>();
    c->frequency = _frequency;
    c->format = _format;
    c->channels = _deviceChannels;
    c->bytes = Convert(clip, _frequency, _format, _deviceChannels);
    // Only after Convert, which reads the samples; a deferred clip would otherwise have to render
    // them again.
    clip.ReleaseSamples();
    if (!c->bytes.empty()) c->chunk = Mix_QuickLoad_RAW(c->bytes.data(), static_cast<Uint32>(c->bytes.size()));
    clip.native = c;
    return c->chunk;
}

int MixerAudioBackend::ChannelOf(Voice voice) const {
    // Zero marks an unused channel in the table, so it must not be searched for as a voice.
    if (!voice) return -1;
    for (size_t ch = 0; ch < _channelVoice.size(); ++ch)
        if (_channelVoice[ch] == voice) return static_cast<int>(ch);
    return -1;
}

AudioBackend::Voice MixerAudioBackend::Play(const AudioClip& clip, const VoiceParams& params) {
    // A number is handed out even when no channel is found, so the caller holds a valid handle
    // whose later calls have no effect.
    const Voice voice = ++_next;
    // startSeconds is not honoured: SDL_mixer starts chunks at their beginning.
    const Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return voice;
    const int ch = Mix_GroupAvailable(-1);
    if (ch < 0 || ch >= static_cast<int>(_channelVoice.size())) return voice;
    // The channel still has the level of its previous voice, so the new one is set before any
    // sound starts.
    Mix_Volume(ch, MixVolume(params.volume));
    if (Mix_PlayChannel(ch, const_cast<Mix_Chunk*>(chunk), params.loop ? -1 : 0) < 0) return voice;
    // Replaces the finished voice's number, so a late Stop for that voice cannot cut this one.
    _channelVoice[static_cast<size_t>(ch)] = voice;
    return voice;
}

void MixerAudioBackend::Stop(Voice voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    _channelVoice[static_cast<size_t>(ch)] = 0;
}

void MixerAudioBackend::Pause(Voice voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void MixerAudioBackend::Resume(Voice voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

void MixerAudioBackend::SetPitch(Voice, float) {}

bool MixerAudioBackend::IsSounding(Voice voice) const {
    const int ch = ChannelOf(voice);
    // SDL_mixer counts a paused channel as playing, so both checks are needed.
    return ch >= 0 && Mix_Playing(ch) && !Mix_Paused(ch);
}

int MixerAudioBackend::ChannelVolume(Voice voice) const {
    const int ch = ChannelOf(voice);
    // A volume of -1 asks for the current level without changing it.
    return ch >= 0 ? Mix_Volume(ch, -1) : -1;
}

}  // namespace engine
