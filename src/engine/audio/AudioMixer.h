#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioMixerGroup;

// A mixer asset: named groups that sources route into, and exposed float parameters that scripts set
// by name. A group's level can follow an exposed parameter in decibels ("MasterVol").
// Make one with Create; shared through std::shared_ptr.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // Levels at or below this are silence.
    static constexpr float kSilenceDb = -80.0f;

    // A mixer with its "Master" group.
    static std::shared_ptr<AudioMixer> Create(std::string name);

    const std::string& name() const { return _name; }

    // Declares a parameter scripts may set; declaring it again resets its value.
    void ExposeParameter(const std::string& parameter, float defaultValue);
    // False, and nothing changes, when no such parameter is exposed.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // Back to the default it was exposed with.
    bool ClearFloat(const std::string& parameter);
    const std::vector<std::string>& exposedParameters() const { return _names; }

    const std::shared_ptr<AudioMixerGroup>& master() const { return _groups.front(); }
    std::shared_ptr<AudioMixerGroup> CreateGroup(std::string groupName,
                                                 std::shared_ptr<AudioMixerGroup> parent = nullptr);
    // Groups whose name starts with the given text, in creation order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& prefix) const;

    static float DbToLinear(float db);
    static float LinearToDb(float linear);

private:
    explicit AudioMixer(std::string name) : _name(std::move(name)) {}
    struct Parameter {
        float value;
        float defaultValue;
    };
    int Find(const std::string& parameter) const;

    std::string _name;
    std::vector<std::string> _names;
    std::vector<Parameter> _values;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
};

}  // namespace engine
