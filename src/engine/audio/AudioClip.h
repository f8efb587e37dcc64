#pragma once
#include <cstdint>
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

    const std::string& name() const { return _name; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Frames, one sample per channel each.
    int64_t samples() const { return static_cast<int64_t>(_data.size()) / _channels; }
    float length() const { return static_cast<float>(static_cast<double>(samples()) / _frequency); }
    const std::vector<float>& data() const { return _data; }
    std::vector<int16_t> ToInt16() const;

    // The back end keeps its converted copy here; it goes with the clip.
    mutable std::shared_ptr<void> native;

private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data)
        : _name(std::move(name)), _frequency(frequency), _channels(channels), _data(std::move(data)) {}

    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _data;
};

}  // namespace engine
