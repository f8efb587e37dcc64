#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Scene;

// A behaviour on a scene object. The lifecycle, in the order the frame loop calls it:
//   Awake        once, when the object is built or instantiated (after the builder set its fields);
//   OnEnable     when it becomes enabled and active (and right after Awake if it is);
//   Start        once, at the start of the first frame in which it is enabled, before any fixed step;
//   FixedUpdate  each fixed step; then navigation agents move; then OnTrigger{Enter,Stay,Exit};
//   Update       each frame; then its due repeated calls; then its routines resume;
//   LateUpdate   each frame, after every Update;
//   OnGUI        in the overlay pass;
//   OnDisable / OnDestroy when it is disabled / removed at the end of the frame.
// Components run in creation order within each step. A component that has not had Start gets no
// fixed, per-frame or after-frame callbacks.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Frame routines: resume on each frame's per-frame step until they end; they end with the component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    size_t runningRoutines() const { return _routines.size(); }

    // Repeated calls on frame time: first after `first` seconds, then every `every` seconds.
    void InvokeRepeating(std::string name, std::function<void()> fn, float first, float every);
    void Invoke(std::string name, std::function<void()> fn, float delay);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default per-step callbacks only note that they are not overridden, so that the frame loop stops
    // calling them: most components listen to one step or none.
    virtual void FixedUpdate() { _idle |= kIdleFixed; }
    // Called a little ahead of this component's FixedUpdate in the fixed pass, for a class whose step
    // reads objects elsewhere on the heap to ask for them early (__builtin_prefetch); it changes nothing.
    virtual void FixedUpdateAhead() const {}
    virtual void Update() { _idle |= kIdleUpdate; }
    virtual void LateUpdate() { _idle |= kIdleLate; }
    virtual void OnGUI() { _idle |= kIdleGui; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Trigger events, the same: most components hear none of them.
    virtual void OnTriggerEnter(Collider&) { _idle |= kIdleEnter; }
    virtual void OnTriggerStay(Collider&) { _idle |= kIdleStay; }
    virtual void OnTriggerExit(Collider&) { _idle |= kIdleExit; }

private:
    friend class GameObject;
    friend class Scene;
    friend class FrameLoop;
    friend class PhysicsWorld;

    struct Repeating {
        std::string name;
        std::function<void()> fn;
        double due;
        float every;  // 0 for a single call
    };

    void RunDueInvokes();
    void ResumeRoutines();
    void UpdateActivation();  // sends OnEnable/OnDisable when the effective state changes

    static constexpr uint8_t kIdleFixed = 1, kIdleUpdate = 2, kIdleLate = 4, kIdleGui = 8, kIdleEnter = 16,
                             kIdleStay = 32, kIdleExit = 64;
    // The callbacks class T leaves as they are here: where naming them in T still finds Component's own.
    template <class T>
    static constexpr uint8_t IdleOf() {
        using Step = void (Component::*)();
        using Trigger = void (Component::*)(Collider&);
        uint8_t idle = 0;
        if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Step>) idle |= kIdleFixed;
        if constexpr (std::is_same_v<decltype(&T::Update), Step>) idle |= kIdleUpdate;
        if constexpr (std::is_same_v<decltype(&T::LateUpdate), Step>) idle |= kIdleLate;
        if constexpr (std::is_same_v<decltype(&T::OnGUI), Step>) idle |= kIdleGui;
        if constexpr (std::is_same_v<decltype(&T::OnTriggerEnter), Trigger>) idle |= kIdleEnter;
        if constexpr (std::is_same_v<decltype(&T::OnTriggerStay), Trigger>) idle |= kIdleStay;
        if constexpr (std::is_same_v<decltype(&T::OnTriggerExit), Trigger>) idle |= kIdleExit;
        return idle;
    }
    template <class T>
    static constexpr bool AsksAhead() {
        return !std::is_same_v<decltype(&T::FixedUpdateAhead), void (Component::*)() const>;
    }

    template <class T, class C>
    friend T* ComponentCast(C* c);

    // What every pass of the frame loop reads comes first, in the object's first cache line.
    GameObject* _gameObject = nullptr;
    int _typeId = -1;   // the concrete class (see ComponentType.h); -1 until added to an object
    uint8_t _idle = 0;  // the callbacks found not overridden
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _activeState = false;  // the last state OnEnable/OnDisable reported
    bool _destroyed = false;
    bool _timed = false;                       // on its scene's queue of components with routines or repeated calls
    bool _awaitingAwake = false;               // on its scene's list of those waiting for Awake
    uint16_t _bytes = 0;                       // the size of its class, for the passes' look-ahead
    bool _asksAhead = false;                   // its class has a FixedUpdateAhead of its own
    uint64_t _order = 0;                       // creation order in its scene
    int32_t _slots[5] = {-1, -1, -1, -1, -1};  // where it stands in its scene's dispatch lists
    std::vector<Routine> _routines;
    std::vector<Repeating> _invokes;
};

}  // namespace engine

namespace engine {

template <class T, class C>
T* ComponentCast(C* c) {
    using Bare = std::remove_cv_t<T>;
    static_assert(std::is_base_of_v<Component, std::remove_cv_t<C>>);
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Bare, Component>) {
        return c;
    } else {
        if (c->_typeId < 0) return dynamic_cast<T*>(c);
        auto& table = component_type::offsets<Bare>;
        const auto id = static_cast<size_t>(c->_typeId);
        if (id >= table.size()) table.resize(id + 1, component_type::kUnknown);
        int32_t& offset = table[id];
        if (offset == component_type::kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
                       : component_type::kNot;
            return t;
        }
        if (offset == component_type::kNot) return nullptr;
        using Bytes = std::conditional_t<std::is_const_v<C>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Bytes*>(c) + offset);
    }
}

}  // namespace engine

// The template members above are defined with GameObject.
#include "engine/core/GameObject.h"
