/*
 * Hands out rising voice numbers from 1, so callers that treat 0 as no voice work as usual, and
 * ignores every later call on them.
 */
#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// Accepts everything and plays nothing.
class SilentAudioBackend : public AudioBackend {
public:
    Voice Play(const AudioClip&, const VoiceParams&) override { return ++_next; }
    void Stop(Voice) override {}
    void Pause(Voice) override {}
    void Resume(Voice) override {}
    void SetVolume(Voice, float) override {}
    void SetPitch(Voice, float) override {}

private:
    Voice _next = 0;
};

}  // namespace engine
