#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: interleaved PCM frames, mono or stereo, at a sample rate. Shared through std::shared_ptr.
class AudioClip {
public:
    // Samples in [-1, 1]; throws engine::Error naming the clip when the format does not add up.
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels, std::vector<float> samples);
    static std::shared_ptr<AudioClip> FromInt16(std::string name, int frequency, int channels,
                                                const std::vector<int16_t>& samples);
    // A clip of known length whose samples are made when something first reads them: a run that plays
    // nothing aloud never synthesizes them. `render` must give frames * channels samples in [-1, 1];
    // otherwise reading them throws engine::Error naming the clip.
    static std::shared_ptr<AudioClip> Deferred(std::string name, int frequency, int channels, int64_t frames,
                                               std::function<std::vector<float>()> render);

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Frames, one sample per channel each.
    int64_t samples() const { return _frames; }
    float length() const { return static_cast<float>(static_cast<double>(samples()) / _frequency); }
    const std::vector<float>& data() const;
    std::vector<int16_t> ToInt16() const;
    // A deferred clip lets its samples go once a back end holds its own copy of them; they are made
    // again if read. Other clips keep theirs.
    void ReleaseSamples() const;

    // The back end keeps its converted copy here; it goes with the clip.
    mutable std::shared_ptr<void> native;

private:
    AudioClip(std::string name, int frequency, int channels, int64_t frames)
        : _name(std::move(name)), _frequency(frequency), _channels(channels), _frames(frames) {}

    std::string _name;
    int _frequency;
    int _channels;
    int64_t _frames;
    mutable std::vector<float> _data;
    std::function<std::vector<float>()> _render;  // deferred clips: makes the samples whenever they are missing
};

}  // namespace engine
