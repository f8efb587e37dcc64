#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

// A bus of a mixer. Its level is volumeDb, or the value of the exposed parameter named by
// volumeParameter when that is set; its gain also takes in the levels of its parent groups.
class AudioMixerGroup {
public:
    std::string name;
    std::string volumeParameter;  // e.g. "MasterVol"; empty: volumeDb
    float volumeDb = 0.0f;

    std::shared_ptr<AudioMixer> audioMixer() const { return _mixer.lock(); }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return _parent; }

    float levelDb() const;
    // The linear factor a source routed here is played with.
    float gain() const;

private:
    friend class AudioMixer;
    std::weak_ptr<AudioMixer> _mixer;
    std::shared_ptr<AudioMixerGroup> _parent;
};

}  // namespace engine
