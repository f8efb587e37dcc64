#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> samples) {
    if (channels != 1 && channels != 2)
        throw Error("audio clip '" + name + "': channels is " + std::to_string(channels) + ", expected 1 or 2");
    if (frequency <= 0)
        throw Error("audio clip '" + name + "': frequency is " + std::to_string(frequency) + ", expected above 0");
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw Error("audio clip '" + name + "': " + std::to_string(samples.size()) +
                    " samples do not make whole stereo frames");
    for (size_t i = 0; i < samples.size(); ++i)
        if (!std::isfinite(samples[i]))
            throw Error("audio clip '" + name + "': sample " + std::to_string(i) + " is not a number");
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frequency, channels, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int frequency, int channels,
                                                const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return Create(std::move(name), frequency, channels, std::move(f));
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out(_data.size());
    std::transform(_data.begin(), _data.end(), out.begin(),
                   [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    return out;
}

}  // namespace engine
