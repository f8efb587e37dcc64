#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {

class AnimationClip;
struct AnimationEvent;
class GameObject;

// An animation controller's parameters (named bools and triggers, a playback speed) and, with a
// controller asset, the player of its state machine.
//
// Without a controller it is only the parameter bag: the figure renderer reads the bools to pose the
// model and the simulation only writes them.
//
// With one, each per-frame step, on frame time at speed x the state's speed:
//   1 the first frame enters the default state;
//   2 a transition on conditions alone (trigger, bools) is taken, at most one a frame; the triggers it
//     names are used up; a trigger no transition wants stays set until one does or ResetTrigger;
//   3 the state's time advances; where it passes a ready exit time the state changes there, and the
//     rest of the frame's time is played in the next state;
//   4 the current clip's curves are written into the object and its children; a state left is first
//     written at the time it was left, so its last pose is never skipped;
//   5 the events met on the way run in time order, each once for every pass over it, however large the
//     frame: the handlers bound by name with AddEventListener.
// Properties the current clip does not animate keep the values they have.
class Animator : public Component {
public:
    float speed = 1.0f;
    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    bool applyRootMotion = false;  // figures stand where they are put; kept for the authored setting

    void SetBool(std::string_view name, bool value) {
        ++_boolWrites;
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
    // Counts every SetBool: while it stands still, every bool reads as it was last written.
    uint64_t boolWrites() const { return _boolWrites; }

    // Seconds of animation played, advanced by frame time at the current speed.
    float playTime() const { return _playTime; }

    // The state machine. The state's name is empty before the first step and without a controller.
    const std::string& currentStateName() const;
    bool IsInState(const std::string& name) const { return currentStateName() == name; }
    // Seconds in the current state, at its speed, and the same in lengths of its clip.
    float stateTime() const { return _stateTime; }
    float normalizedTime() const;
    // Jumps to a state (its curves are written at the next step); an unknown name is ignored.
    void Play(const std::string& state, float normalizedTime = 0.0f);

    // Binds an operation to the events of that name in the clips played. Unbound events are reported
    // once each in the log.
    int AddEventListener(const std::string& function, std::function<void()> fn);
    void RemoveEventListeners(const std::string& function);

    void Update() override;

private:
    using Transition = AnimatorController::Transition;

    void Step(float dt);
    void Enter(int state, float time = 0.0f);
    void Take(const Transition& t);
    bool Holds(const Transition& t) const;
    bool Applies(const Transition& t) const;  // leads from the current state
    const Transition* ReadyOnConditions() const;
    // The earliest exit-time transition reached by `until`, and where.
    const Transition* ReachedExit(float until, float& at) const;
    const AnimationClip* clip() const;
    void Sample();
    void Dispatch();

    std::vector<std::pair<std::string, bool>> _bools;
    uint64_t _boolWrites = 0;
    std::set<std::string> _triggers;
    float _playTime = 0.0f;

    const AnimatorController* _playing = nullptr;  // the controller the state below belongs to
    int _state = -1;
    float _stateTime = 0.0f;
    bool _fresh = false;  // just entered: events at its start are still due
    std::vector<Ref<GameObject>> _targets;
    std::vector<const AnimationEvent*> _scratch;
    std::vector<std::string> _met;  // names, so a handler may swap the controller under them
    std::vector<std::pair<std::string, Event<>>> _listeners;
    std::set<std::string> _reported;
};

}  // namespace engine
