/*
 * Keeps a mixer's exposed parameters in two parallel lists, names and values, and its groups in
 * creation order with the master first. Parameter calls look the name up by linear search and use
 * that index in the other list, so both lists must grow together. The mixer owns its groups, while
 * a group points back to it weakly, which avoids an ownership cycle.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixerGroup.h"

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    // The shared pointer must own the mixer before CreateGroup runs, because weak_from_this is
    // empty until then.
    std::shared_ptr<AudioMixer> m(new AudioMixer(std::move(name)));
    m->CreateGroup("Master");
    return m;
}

int AudioMixer::Find(const std::string& parameter) const {
    for (size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == parameter) return static_cast<int>(i);
    return -1;
}

void AudioMixer::ExposeParameter(const std::string& parameter, float defaultValue) {
    const int i = Find(parameter);
    if (i >= 0) {
        _values[static_cast<size_t>(i)] = {defaultValue, defaultValue};
        return;
    }
    _names.push_back(parameter);
    _values.push_back({defaultValue, defaultValue});
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    const int i = Find(parameter);
    // NaN and infinity are refused like an unknown name, and the old value stays.
    if (i < 0 || !std::isfinite(value)) return false;
    _values[static_cast<size_t>(i)].value = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    const int i = Find(parameter);
    if (i < 0) return false;
    value = _values[static_cast<size_t>(i)].value;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    const int i = Find(parameter);
    if (i < 0) return false;
    _values[static_cast<size_t>(i)].value = _values[static_cast<size_t>(i)].defaultValue;
    return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::CreateGroup(std::string groupName,
                                                         std::shared_ptr<AudioMixerGroup> parent) {
    auto g = std::make_shared<AudioMixerGroup>();
    g->name = std::move(groupName);
    g->_mixer = weak_from_this();
    // Every group but the master feeds another; the master by default.
    g->_parent = parent ? std::move(parent) : (_groups.empty() ? nullptr : _groups.front());
    _groups.push_back(g);
    return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& prefix) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : _groups)
        if (g->name.compare(0, prefix.size(), prefix) == 0) out.push_back(g);
    return out;
}

// For example, -20 dB gives 0.1, while -80 dB gives exactly 0 rather than 0.0001.
float AudioMixer::DbToLinear(float db) { return db <= kSilenceDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixer::LinearToDb(float linear) {
    // 1e-4 is -80 dB; stopping there also keeps zero and negative input away from log10.
    return linear <= 1e-4f ? kSilenceDb : std::max(kSilenceDb, 20.0f * std::log10(linear));
}

}  // namespace engine
