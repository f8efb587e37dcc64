#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

// The state machine an Animator plays: named states, each a clip at a speed, and transitions between
// them on triggers, bools and the end of a clip. An asset: many Animators may share one.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddState("Shown", nullptr);
//   c->AddState("FadeOut", fadeClip);
//   c->AddAnyStateTransition("FadeOut").WhenTrigger("FadeOut");
//   c->AddTransition("FadeOut", "Shown").AtExitTime();
class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be null: a state that only waits
        float speed = 1.0f;
    };

    struct Condition {
        enum class Mode { Trigger, If, IfNot };  // a trigger is set; a bool is true; a bool is false
        Mode mode;
        std::string parameter;
    };

    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        // The clip's normalized time the transition waits for: 1 is the end of the clip. A looping clip
        // offers an exit time below 1 on every turn.
        float exitTime = 1.0f;
        // From any state only: whether it may restart the state it leads to.
        bool canTransitionToSelf = true;

        Transition& WhenTrigger(std::string trigger) {
            conditions.push_back({Condition::Mode::Trigger, std::move(trigger)});
            return *this;
        }
        Transition& WhenBool(std::string parameter, bool value) {
            conditions.push_back({value ? Condition::Mode::If : Condition::Mode::IfNot, std::move(parameter)});
            return *this;
        }
        Transition& AtExitTime(float normalized = 1.0f) {
            hasExitTime = true;
            exitTime = normalized;
            return *this;
        }
        Transition& NotToSelf() {
            canTransitionToSelf = false;
            return *this;
        }
        bool fromAnyState() const { return from.empty(); }
    };

    // The state an Animator starts in; the first state added when empty.
    std::string defaultState;

    State& AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    // Transitions are tried in the order they were added, those from any state first.
    Transition& AddTransition(std::string from, std::string to);
    Transition& AddAnyStateTransition(std::string to);

    const std::vector<State>& states() const { return _states; }
    const std::vector<Transition>& transitions() const { return _transitions; }
    // A state's index by name, or -1.
    int FindState(const std::string& name) const;
    int defaultStateIndex() const;

private:
    std::vector<State> _states;
    std::vector<Transition> _transitions;
};

}  // namespace engine
