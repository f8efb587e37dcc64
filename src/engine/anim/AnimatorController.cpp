/*
 * Builds and searches the lists of states and transitions that an Animator walks. States are
 * linked by name, so a transition may be added before the state it leads to.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"

namespace engine {

// The reference points into the vector and holds only until the next state is added.
AnimatorController::State& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                        float speed) {
    _states.push_back({std::move(name), std::move(clip), speed});
    return _states.back();
}

// Set conditions on the result straight away: the next added transition may move it in memory.
AnimatorController::Transition& AnimatorController::AddTransition(std::string from, std::string to) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    // Any-state transitions are kept in front, so that the order they are tried in is their order here.
    if (t.fromAnyState()) {
        // Inserting before the first named-source transition keeps any-state ones in the order
        // added.
        auto at = std::find_if(_transitions.begin(), _transitions.end(),
                               [](const Transition& x) { return !x.fromAnyState(); });
        return *_transitions.insert(at, std::move(t));
    }
    _transitions.push_back(std::move(t));
    return _transitions.back();
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string to) {
    return AddTransition("", std::move(to));
}

// With duplicate names the first state added is found.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 only without states; an unknown default name falls back to the first state.
int AnimatorController::defaultStateIndex() const {
    if (_states.empty()) return -1;
    if (defaultState.empty()) return 0;
    const int i = FindState(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
