#pragma once
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// An animation controller's parameters: named bools and triggers, and a playback speed. The figure
// renderer reads them to pose and blend the model; the simulation only writes them.
class Animator : public Component {
public:
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value) {
        for (auto& [key, held] : _bools)
            if (key == name) {
                held = value;
                return;
            }
        _bools.emplace_back(std::string(name), value);
    }
    bool GetBool(std::string_view name) const {
        for (const auto& [key, held] : _bools)
            if (key == name) return held;
        return false;
    }
    void SetTrigger(const std::string& name) { _triggers.insert(name); }
    void ResetTrigger(const std::string& name) { _triggers.erase(name); }
    // Reads and clears a trigger, as a state machine consumes it.
    bool ConsumeTrigger(const std::string& name) { return _triggers.erase(name) > 0; }
    bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }
    // In the order they were first set; a controller holds a handful, so a list beats a tree.
    const std::vector<std::pair<std::string, bool>>& bools() const { return _bools; }

    // Seconds of animation played, advanced by frame time at the current speed.
    float playTime() const { return _playTime; }
    void Update() override;

private:
    std::vector<std::pair<std::string, bool>> _bools;
    std::set<std::string> _triggers;
    float _playTime = 0.0f;
};

}  // namespace engine
