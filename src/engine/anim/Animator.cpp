/*
 * Plays a controller's state machine one frame at a time. Update passes the scaled frame time to
 * Step, which may take one transition on conditions, then walks through the exit times the frame
 * reaches, collecting event names in _met. Only after the final pose is written does Dispatch run
 * the handlers, so they see the object as this frame leaves it. Enter is the one place that
 * changes to another state's time and targets together.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <limits>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Exit times that chain within one frame (very short clips) stop here; the rest waits for the next frame.
constexpr int kMaxHops = 8;

const std::string& NoState() {
    static const std::string none;
    return none;
}

}  // namespace

void Animator::Update() {
    // The play time advances without a controller too. A negative speed runs it backwards, while
    // Step counts such a frame as zero time.
    const float dt = Time::deltaTime() * speed;
    _playTime += dt;
    if (runtimeAnimatorController) Step(dt);
}

const AnimationClip* Animator::clip() const {
    if (!_playing || _state < 0) return nullptr;
    return _playing->states()[static_cast<size_t>(_state)].clip.get();
}

// After the controller is swapped, the name reads empty until the next step or Play, since _state
// still indexes the old one.
const std::string& Animator::currentStateName() const {
    if (!_playing || _state < 0 || _playing != runtimeAnimatorController.get()) return NoState();
    return _playing->states()[static_cast<size_t>(_state)].name;
}

float Animator::normalizedTime() const {
    const AnimationClip* c = clip();
    return c && c->length() > 0.0f ? _stateTime / c->length() : 0.0f;
}

// _playing is set before Enter because clip() reads it, and because Step would otherwise see a
// change of controller and go to the default state. A normalized 0.5 in a 2 s clip starts at 1 s;
// events before that point are not met.
void Animator::Play(const std::string& state, float normalized) {
    const AnimatorController* c = runtimeAnimatorController.get();
    if (!c) return;
    const int i = c->FindState(state);
    if (i < 0) return;
    _playing = c;
    const AnimationClip* target = c->states()[static_cast<size_t>(i)].clip.get();
    Enter(i, target ? normalized * target->length() : 0.0f);
}

int Animator::AddEventListener(const std::string& function, std::function<void()> fn) {
    for (auto& [name, event] : _listeners)
        if (name == function) return event.AddListener(std::move(fn));
    _listeners.emplace_back(function, Event<>());
    return _listeners.back().second.AddListener(std::move(fn));
}

void Animator::RemoveEventListeners(const std::string& function) {
    std::erase_if(_listeners, [&](const auto& l) { return l.first == function; });
}

// _state has to be set before clip() is asked, so that the targets match the new clip. They stay
// empty for a state without one.
void Animator::Enter(int state, float time) {
    _state = state;
    _stateTime = time;
    _fresh = true;
    _targets.clear();
    if (const AnimationClip* c = clip()) _targets = c->Resolve(gameObject());
}

// Only looks at triggers; Take clears them once the transition is really made. No conditions count
// as holding, and a bool never set reads false, so IfNot holds for it.
bool Animator::Holds(const Transition& t) const {
    for (const auto& c : t.conditions) {
        switch (c.mode) {
            case AnimatorController::Condition::Mode::Trigger:
                if (!IsTriggerSet(c.parameter)) return false;
                break;
            case AnimatorController::Condition::Mode::If:
                if (!GetBool(c.parameter)) return false;
                break;
            case AnimatorController::Condition::Mode::IfNot:
                if (GetBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

bool Animator::Applies(const Transition& t) const {
    const std::string& here = _playing->states()[static_cast<size_t>(_state)].name;
    if (t.fromAnyState()) return t.canTransitionToSelf || t.to != here;
    return t.from == here;
}

// The first match in list order wins. A transition with neither conditions nor an exit time is
// never taken.
const Animator::Transition* Animator::ReadyOnConditions() const {
    for (const Transition& t : _playing->transitions())
        if (!t.hasExitTime && !t.conditions.empty() && Applies(t) && Holds(t)) return &t;
    return nullptr;
}

// On a tie the transition listed first wins, and at is written only when one is found. A state
// without a clip has length 0, so its exit is due at once when the conditions hold.
const Animator::Transition* Animator::ReachedExit(float until, float& at) const {
    const AnimationClip* c = clip();
    const float length = c ? c->length() : 0.0f;
    const Transition* best = nullptr;
    for (const Transition& t : _playing->transitions()) {
        if (!t.hasExitTime || !Applies(t) || !Holds(t)) continue;
        float point;
        // With a 2 s loop, exit time 0.25 and state time 3: floor(1.5 - 0.25) + 1 + 0.25 = 2.25
        // turns, so the point is 4.5 s.
        if (c && c->loop && length > 0.0f && t.exitTime < 1.0f) {
            // Offered on every turn of the loop: the next one after now.
            point = (std::floor(_stateTime / length - t.exitTime) + 1.0f + t.exitTime) * length;
            // Rounding may put the point at or before now; the next turn is then used.
            if (point <= _stateTime) point += length;
        } else {
            point = std::max(t.exitTime * length, _stateTime);  // already past it: now
        }
        if (point <= until && (!best || point < at)) {
            best = &t;
            at = point;
        }
    }
    return best;
}

// An unknown target leaves the state and its triggers as they are, and is logged once per name.
// Otherwise the old pose must be written before Enter replaces the clip, time and targets.
void Animator::Take(const Transition& t) {
    const int next = _playing->FindState(t.to);
    if (next < 0) {
        if (_reported.insert("state " + t.to).second) Log::Warn(gameObject().name + ": no animation state " + t.to);
        return;
    }
    Sample();  // the state left shows where it ended
    for (const auto& c : t.conditions)
        if (c.mode == AnimatorController::Condition::Mode::Trigger) ConsumeTrigger(c.parameter);
    Enter(next);
}

void Animator::Step(float dt) {
    const AnimatorController* controller = runtimeAnimatorController.get();
    // State indices mean nothing in another controller, so a swap starts over at its default
    // state.
    if (_playing != controller) {
        _playing = controller;
        _state = -1;
    }
    if (_state < 0) Enter(controller->defaultStateIndex());
    if (_state < 0) return;  // a controller without states

    // Taken before time advances, so the whole frame plays in the new state.
    if (const Transition* t = ReadyOnConditions()) Take(*t);

    // left counts frame seconds, while until and at count state seconds. With left 0.5, state
    // speed 2, state time 0.8 and an exit at 1.0, until is 1.8; reaching the exit uses 0.2 / 2 =
    // 0.1, and 0.4 passes to the next state.
    float left = std::max(dt, 0.0f);
    for (int hop = 0; hop < kMaxHops; ++hop) {
        const float rate = std::max(_playing->states()[static_cast<size_t>(_state)].speed, 0.0f);
        const float until = _stateTime + left * rate;
        float at = 0.0f;
        const Transition* exit = ReachedExit(until, at);
        const float to = exit ? at : until;
        if (const AnimationClip* c = clip()) {
            // The start is included only just after entering; later spans begin where the last one
            // ended, and its events have already been collected.
            _scratch.clear();
            c->EventsBetween(_stateTime, to, _fresh, _scratch);
            for (const AnimationEvent* e : _scratch) _met.push_back(e->function);
        }
        _fresh = false;
        if (rate > 0.0f) left -= (to - _stateTime) / rate;
        _stateTime = to;
        if (!exit) break;
        Take(*exit);
    }
    Sample();
    Dispatch();
}

void Animator::Sample() {
    if (const AnimationClip* c = clip()) c->Sample(gameObject(), _targets, _stateTime);
}

void Animator::Dispatch() {
    if (_met.empty()) return;
    // The names leave the member before any handler runs, so this loop walks a list that handlers
    // cannot reach. The clear is needed because a moved-from vector has no guaranteed content.
    const std::vector<std::string> met = std::move(_met);
    _met.clear();
    for (const std::string& name : met) {
        // Looked up afresh for each name, so a binding made or removed by one handler counts for
        // the names after it.
        const Event<>* bound = nullptr;
        for (const auto& [function, event] : _listeners)
            if (function == name) bound = &event;
        // A copy: a handler may bind or unbind operations while it runs.
        if (bound) {
            const Event<> listeners = *bound;
            listeners.Invoke();
        } else if (_reported.insert(name).second)
            Log::Warn(gameObject().name + ": animation event " + name + " has no listener");
    }
}

}  // namespace engine
