/*
 * Makes clips from ready samples or from a render function, and converts them to and from 16-bit.
 * Create checks the samples at once, while Deferred only records the promised frame count, which
 * data() checks when it first renders. Releasing a deferred clip's samples makes the next data()
 * render them again.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Error.h"

namespace engine {

namespace {

void CheckFormat(const std::string& name, int frequency, int channels) {
    if (channels != 1 && channels != 2)
        throw Error("audio clip '" + name + "': channels is " + std::to_string(channels) + ", expected 1 or 2");
    if (frequency <= 0)
        throw Error("audio clip '" + name + "': frequency is " + std::to_string(frequency) + ", expected above 0");
}

void CheckSamples(const std::string& name, const std::vector<float>& samples) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (!std::isfinite(samples[i]))
            throw Error("audio clip '" + name + "': sample " + std::to_string(i) + " is not a number");
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> samples) {
    CheckFormat(name, frequency, channels);
    // The format check has to come first, as zero channels would make this a division by zero. In
    // stereo, 6 samples make 3 frames and 5 are refused.
    if (samples.size() % static_cast<size_t>(channels) != 0)
        throw Error("audio clip '" + name + "': " + std::to_string(samples.size()) +
                    " samples do not make whole stereo frames");
    CheckSamples(name, samples);
    const auto frames = static_cast<int64_t>(samples.size()) / channels;
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
    clip->_data = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int frequency, int channels, int64_t frames,
                                               std::function<std::vector<float>()> render) {
    CheckFormat(name, frequency, channels);
    if (frames < 0) throw Error("audio clip '" + name + "': " + std::to_string(frames) + " frames");
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, frames));
    clip->_render = std::move(render);
    return clip;
}

// The result refers to the clip's own vector, so ReleaseSamples on a deferred clip empties it for
// whoever still holds the reference.
const std::vector<float>& AudioClip::data() const {
    // An empty _data means not rendered yet, so a clip of 0 frames needs its own test or it would
    // render on every call.
    if (!_render || !_data.empty() || _frames == 0) return _data;
    std::vector<float> samples = _render();
    // Checked before storing: after a throw _data is still empty and the next call tries again.
    if (static_cast<int64_t>(samples.size()) != _frames * _channels)
        throw Error("audio clip '" + _name + "': made " + std::to_string(samples.size()) + " samples, expected " +
                    std::to_string(_frames * _channels));
    CheckSamples(_name, samples);
    _data = std::move(samples);
    return _data;
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, int frequency, int channels,
                                                const std::vector<int16_t>& samples) {
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just below 1.
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return Create(std::move(name), frequency, channels, std::move(f));
}

// The swap gives the memory back, which clear() need not do. Samples given to Create are kept,
// since nothing could make them again.
void AudioClip::ReleaseSamples() const {
    if (_render) std::vector<float>().swap(_data);
}

std::vector<int16_t> AudioClip::ToInt16() const {
    const std::vector<float>& samples = data();
    std::vector<int16_t> out(samples.size());
    // Scaling by 32767 lets +1 fit in 16 bits, and the clamp keeps louder samples from
    // overflowing. A round trip is not exact at the bottom: -32768 becomes -1 and returns as
    // -32767.
    std::transform(samples.begin(), samples.end(), out.begin(),
                   [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)); });
    return out;
}

}  // namespace engine
