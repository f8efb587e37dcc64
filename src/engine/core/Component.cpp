/*
 * Drives a component's enable callbacks, routines and delayed calls. Callbacks fire only when the
 * effective active state changes, and timed work enlists the component with its scene. Both timed
 * loops allow for user code that alters the lists or destroys the component while they run.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }

bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    transform().MarkStructureChanged();
    UpdateActivation();
}

void Component::UpdateActivation() {
    if (!_awoken) return;
    const bool now = isActiveAndEnabled();
    if (now == _activeState) return;
    // Stored before the callbacks, so a nested call that finds the same state returns at once.
    _activeState = now;
    if (now && !_started) scene().QueueStart(this);
    if (now)
        OnEnable();
    else
        OnDisable();
}

void Component::StartRoutine(Routine routine) {
    // The first step runs immediately; a routine that finishes in it is never stored.
    routine.Resume(Time::timeAsDouble());
    if (routine.done()) return;
    _routines.push_back(std::move(routine));
    scene().EnlistTimed(this);
}

void Component::StopAllRoutines() { _routines.clear(); }

void Component::ResumeRoutines() {
    // Routines started while resuming wait for the next frame.
    const size_t count = _routines.size();
    // The second bound covers a routine that calls StopAllRoutines and empties the list.
    for (size_t i = 0; i < count && i < _routines.size(); ++i) {
        _routines[i].Resume(Time::timeAsDouble());
        if (!alive() || _destroyed) break;
    }
    std::erase_if(_routines, [](const Routine& r) { return r.done(); });
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float first, float every) {
    _invokes.push_back({std::move(name), std::move(fn), Time::timeAsDouble() + first, every});
    scene().EnlistTimed(this);
}

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
    _invokes.push_back({std::move(name), std::move(fn), Time::timeAsDouble() + delay, 0.0f});
    scene().EnlistTimed(this);
}

void Component::CancelInvoke() { _invokes.clear(); }

void Component::CancelInvoke(const std::string& name) {
    std::erase_if(_invokes, [&](const Repeating& r) { return r.name == name; });
}

bool Component::IsInvoking(const std::string& name) const {
    return std::any_of(_invokes.begin(), _invokes.end(), [&](const Repeating& r) { return r.name == name; });
}

void Component::RunDueInvokes() {
    // The small margin keeps rounding from delaying a call by a frame.
    const double now = Time::timeAsDouble() + 1e-9;
    // Index loop: a call may add or cancel invokes.
    for (size_t i = 0; i < _invokes.size(); ++i) {
        if (_invokes[i].due > now) continue;
        // Copied because the entry may be erased or moved before or during the call.
        auto fn = _invokes[i].fn;
        if (_invokes[i].every > 0.0f) {
            // Counted from the due time, not from now, so late frames cause no drift: due at 1.0
            // and run at 1.02, a 0.5 s repeat is next due at 1.5.
            _invokes[i].due += _invokes[i].every;
        } else {
            _invokes.erase(_invokes.begin() + static_cast<std::ptrdiff_t>(i));
            // At index 0 this wraps, and the loop's increment brings it back to 0, so the entry
            // that moved down is not skipped.
            --i;
        }
        fn();
        if (!alive() || _destroyed) return;
    }
}

}  // namespace engine
