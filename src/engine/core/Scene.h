#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/OrderedQueue.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;

// The phases of a fixed step that come after the components' FixedUpdate, in the order the frame loop
// runs them: agents move, then physics sends the trigger events of where they now stand.
enum class FixedPhase { Navigation, Triggers };

// A per-scene service (the physics world, the navigation crowd) that the frame loop drives.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // The fixed-step phase AfterFixedUpdate belongs to.
    virtual FixedPhase fixedPhase() const { return FixedPhase::Triggers; }
    // In its phase of every fixed step; systems of one phase run in the order they were made.
    virtual void AfterFixedUpdate(Scene&) {}
    // At the start of the per-frame step, before any scene's Update (the UI reads the pointer here).
    virtual void BeforeUpdate(Scene&) {}
};

// Owns its objects, in creation order, and the per-scene systems. Frame phases are run by FrameLoop.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }

    // Presented frames per second the screen settles to while the input is left alone (FrameCap); 0 for
    // as many as the display shows.
    int idleFrameRate = 0;

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Removal at the end of the frame (or after `delay` seconds); Refs turn null then.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component);

    // The first active object of that name, in creation order.
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : _lists[kAll])
            if (auto* t = ComponentCast<T>(c); t && c->alive() && c->gameObject().activeInHierarchy()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : _lists[kAll])
            if (auto* t = ComponentCast<T>(c); t && c->alive() && c->gameObject().activeInHierarchy()) out.push_back(t);
        return out;
    }
    // Every live object, in creation order.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const { return _objectCount; }

    // A per-scene system, made on first use.
    template <class T>
    T& System() {
        for (auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        for (auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // While building (a scene builder or a prefab), Awake waits until the outermost build ends, so that
    // builders can set authored fields first.
    void BeginBuild();
    void EndBuild();

    // While held (the frame loop's held frames), only objects that keep running have their callbacks,
    // routines and repeated calls, and only they start.
    void SetSimulationHeld(bool held) { _held = held; }
    bool simulationHeld() const { return _held; }

    // Frame phases, in the order the frame loop runs them.
    void RunStart();
    void RunFixedUpdate();
    void RunFixedSystems(FixedPhase phase);
    void RunBeforeUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    void EndOfFrame();

    // Moves a root object and its subtree into another scene (objects that survive scene loads).
    void TransferTo(GameObject* root, Scene& target);

private:
    friend class GameObject;
    friend class Component;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    // The dispatch lists, each in creation order, Transforms left out (they have no callbacks). A
    // component leaves a step's list once it is found not to override that step; a removed one leaves
    // a hole, and a list closes its holes when they make up a quarter of it.
    enum List { kAll, kFixed, kUpdate, kLate, kGui, kListCount };

    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void Register(Component* component);
    // Puts a component of this scene on the lists of the steps it may listen to.
    void Enlist(Component* component);
    void Unlist(Component* component);
    // A component that started a routine or a repeated call joins the per-frame pass that resumes them.
    void EnlistTimed(Component* component);
    // A component that became able to start waits for the next start pass.
    void QueueStart(Component* component);
    void Awaken(Component* component);
    void AwaitAwake(Component* component);
    // An object with components waiting for Awake became active.
    void Woke(const GameObject& object);
    void AwakenPending();
    void AwakenFrom(size_t first);
    void MarkDestroyed(GameObject* object);
    void RemoveDestroyed();
    void Compact();
    template <class Fn>
    void Dispatch(List list, uint8_t idleBit, Fn&& fn);
    template <class Wants, class Fn>
    void DispatchTimed(Wants&& wants, Fn&& fn);
    static bool Dispatchable(const Component* c);
    // Left out of this pass because the simulation is held.
    bool Held(const Component* c) const { return _held && !c->gameObject().KeepsRunning(); }

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order; null where one was removed
    size_t _objectCount = 0;
    size_t _objectHoles = 0;
    std::vector<Component*> _lists[kListCount];
    size_t _holes[kListCount] = {};
    OrderedQueue _timed;         // the components that have had a routine or a repeated call
    OrderedQueue _pendingStart;  // awake, active and enabled, not yet started
    uint64_t _nextOrder = 1;     // creation order of the next component
    std::vector<Component*> _pendingAwake;
    // Some waiting for Awake have gone to another scene with their object, so any object becoming
    // active here may find them.
    bool _strayAwaiting = false;
    // Those waiting from before the outermost build began (created before `_buildStartOrder`) are all
    // on inactive objects; at its end they need a look only if one of their objects became active.
    size_t _buildStartAwaiting = 0;
    uint64_t _buildStartOrder = 0;
    bool _earlierWoke = false;
    std::vector<GameObject*> _pendingDestroy;
    std::vector<Component*> _pendingComponentDestroy;
    std::vector<TimedDestroy> _timedDestroy;
    // Removed during this frame's removals, freed at their end.
    std::vector<GameObject*> _deadObjects;
    std::vector<Component*> _deadComponents;  // removed on their own, their object staying
    std::vector<SystemEntry> _systems;
    int _buildDepth = 0;
    bool _tearingDown = false;
    bool _held = false;
};

}  // namespace engine
