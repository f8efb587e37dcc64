#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// An animation controller's parameters: named bools and triggers, and a playback speed. The figure
// renderer reads them to pose and blend the model; the simulation only writes them.
class Animator : public Component {
public:
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value) { _bools[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = _bools.find(name);
        return it != _bools.end() && it->second;
    }
    void SetTrigger(const std::string& name) { _triggers.insert(name); }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    // Reads and clears a trigger, as a state machine consumes it.
    bool ConsumeTrigger(const std::string& name) { return _triggers.erase(name) > 0; }
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }
    const std::map<std::string, bool>& bools() const { return _bools; }

    // Seconds of animation played, advanced by frame time at the current speed.
    float playTime() const { return _playTime; }
    void Update() override;

private:
    std::map<std::string, bool> _bools;
    std::set<std::string> _triggers;
    float _playTime = 0.0f;
};

}  // namespace engine
