/*
 * Tracks playback by frame time and mirrors it to the current back end through voice handles. The
 * position is a base plus the time since that base was taken, multiplied by the rate, so pausing,
 * resuming and pitch changes each move the base. Update ends finished sounds and sends only
 * changed levels, so isPlaying never has to ask the back end.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

double Now() { return Time::timeAsDouble(); }

}  // namespace

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    const float group = outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f;
    // Only the source's own volume is clamped; the group gain may lift the result above 1.
    return math::Clamp01(volume) * group;
}

double AudioSource::position() const {
    if (!_playing) return 0.0;
    // While paused the clock is ignored, since Pause has already stored the position reached.
    if (_paused) return _basePosition;
    return _basePosition + std::max(0.0, Now() - _baseTime) * _rate;
}

bool AudioSource::MainSounding() const {
    if (!_playing || _paused || !clip) return false;
    return loop || position() < clip->length();
}

bool AudioSource::OneShotSounding(const OneShot& s) {
    return std::max(0.0, Now() - s.start) * s.rate < s.clip->length();
}

bool AudioSource::isPlaying() const {
    return MainSounding() || std::any_of(_oneShots.begin(), _oneShots.end(), OneShotSounding);
}

float AudioSource::time() const {
    if (!_playing || !clip || clip->length() <= 0.0f) return 0.0f;
    const double p = position(), len = clip->length();
    // The position keeps growing across loops, so it is wrapped here: 7 s into a 3 s clip reads as
    // 1 s.
    if (loop) return static_cast<float>(std::fmod(p, len));
    return p < len ? static_cast<float>(p) : 0.0f;
}

void AudioSource::Play() {
    auto& backend = AudioBackend::current();
    // A restart ends the old main voice first, or its handle would be lost while it still sounded.
    // One-shots play on.
    if (_voice) backend.Stop(_voice);
    _voice = 0;
    if (!clip) {
        _playing = false;
        return;
    }
    _playing = true;
    _paused = false;
    _basePosition = 0.0;
    _baseTime = Now();
    _rate = std::max(0.0f, pitch);
    _sentVolume = effectiveVolume();
    _voice = backend.Play(*clip, {_sentVolume, _rate, loop, 0.0f});
}

void AudioSource::Stop() {
    auto& backend = AudioBackend::current();
    if (_voice) backend.Stop(_voice);
    for (const OneShot& s : _oneShots)
        if (s.voice) backend.Stop(s.voice);
    _voice = 0;
    _oneShots.clear();
    _playing = false;
    _paused = false;
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    // This must come before _paused is set, because position() then returns _basePosition
    // unchanged.
    _basePosition = position();
    _paused = true;
    if (_voice) AudioBackend::current().Pause(_voice);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    // Only the time base moves, so the paused interval does not count as played.
    _baseTime = Now();
    _paused = false;
    if (_voice) AudioBackend::current().Resume(_voice);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    const float rate = std::max(0.0f, pitch);
    const float v = effectiveVolume() * std::max(0.0f, volumeScale);
    const auto voice = AudioBackend::current().Play(*oneShot, {v, rate, false, 0.0f});
    _oneShots.push_back({std::move(oneShot), volumeScale, Now(), rate, voice});
}

void AudioSource::Update() {
    auto& backend = AudioBackend::current();
    if (_playing && !_paused) {
        if (!MainSounding()) {
            // The back end's voice has ended by itself.
            _playing = false;
            _voice = 0;
        } else if (std::max(0.0f, pitch) != _rate) {
            // The position is banked at the old rate before the new one applies. After 2 s at rate
            // 1, a switch to 2 gives 4 s one second later; without the new base it would jump to
            // 6.
            _basePosition = position();
            _baseTime = Now();
            _rate = std::max(0.0f, pitch);
            if (_voice) backend.SetPitch(_voice, _rate);
        }
    }
    std::erase_if(_oneShots, [](const OneShot& s) { return !OneShotSounding(s); });
    // A silent source has no voice to turn: the volume goes out with the next sound it starts.
    if (!_voice && _oneShots.empty()) return;
    const float v = effectiveVolume();
    if (v != _sentVolume) {
        _sentVolume = v;
        if (_voice) backend.SetVolume(_voice, v);
        for (const OneShot& s : _oneShots)
            if (s.voice) backend.SetVolume(s.voice, v * std::max(0.0f, s.volumeScale));
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
