/*
 * Resolves a group's level, falling back to volumeDb when the mixer or parameter is gone.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

float AudioMixerGroup::levelDb() const {
    if (!volumeParameter.empty())
        if (auto m = _mixer.lock()) {
            float v;
            if (m->GetFloat(volumeParameter, v)) return v;
        }
    return volumeDb;
}

float AudioMixerGroup::gain() const {
    float g = AudioMixer::DbToLinear(levelDb());
    // Factors multiply up the chain: -20 dB under a -20 dB parent gives 0.01.
    for (const AudioMixerGroup* p = _parent.get(); p; p = p->_parent.get()) g *= AudioMixer::DbToLinear(p->levelDb());
    return g;
}

}  // namespace engine
