#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The passes' look-ahead asks for no more of one component than this.
constexpr size_t kAheadBytes = 512;
// Nor does a pass over fewer than this many components.
constexpr size_t kAheadFrom = 256;

// Logs what the callback being handled threw.
[[gnu::cold, gnu::noinline]] void LogThrown(const Component* c, const char* phase) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(phase) + " of " + c->gameObject().name + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(phase) + " of " + c->gameObject().name + ": unknown error");
    }
}

// A callback that throws is logged; the loop goes on with the next one. Made part of each pass's loop,
// which calls it for every component, the handler kept apart.
template <class Fn>
[[gnu::always_inline]] inline void Guarded(Component* c, const char* phase, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        LogThrown(c, phase);
    }
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    _tearingDown = true;
    for (Component* c : _lists[kAll])
        if (c && c->_awoken && !c->_destroyed) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    // Components are removed before the systems they may have registered with.
    for (auto& list : _lists) list.clear();
    _timed.clear();
    _pendingStart.clear();
    _objects.clear();
    _systems.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    raw->_slot = _objects.size();
    _objects.push_back(std::move(owned));
    ++_objectCount;
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void Scene::Register(Component* component) {
    Enlist(component);
    if (_buildDepth > 0)
        AwaitAwake(component);
    else
        Awaken(component);
}

void Scene::Enlist(Component* c) {
    c->_order = _nextOrder++;
    constexpr uint8_t kIdleBits[kListCount] = {0, Component::kIdleFixed, Component::kIdleUpdate, Component::kIdleLate,
                                               Component::kIdleGui};
    for (int l = 0; l < kListCount; ++l) {
        if (c->_idle & kIdleBits[l]) continue;
        c->_slots[l] = static_cast<int32_t>(_lists[l].size());
        _lists[l].push_back(c);
    }
    if (!c->_started && c->_activeState) QueueStart(c);
    if (!c->_routines.empty() || !c->_invokes.empty()) EnlistTimed(c);
}

void Scene::Unlist(Component* c) {
    for (int l = 0; l < kListCount; ++l) {
        const int32_t slot = c->_slots[l];
        if (slot < 0) continue;
        _lists[l][static_cast<size_t>(slot)] = nullptr;
        c->_slots[l] = -1;
        ++_holes[l];
    }
    if (c->_timed) {
        _timed.Remove(c->_order);
        c->_timed = false;
    }
    _pendingStart.Remove(c->_order);
}

void Scene::EnlistTimed(Component* c) {
    if (c->_timed || c->_destroyed) return;
    c->_timed = true;
    _timed.Insert(c->_order, c);
}

void Scene::QueueStart(Component* c) {
    // A transform has no Start and is never listed, so nothing would take it out of the queue again.
    if (c == c->_gameObject->_transform) return;
    if (!c->_started && !c->_destroyed && &c->scene() == this) _pendingStart.Insert(c->_order, c);
}

void Scene::Awaken(Component* c) {
    if (c->_awoken || c->_destroyed) return;
    if (!c->gameObject().activeInHierarchy()) {
        if (!c->_awaitingAwake) AwaitAwake(c);
        return;
    }
    c->_awoken = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
    c->UpdateActivation();
}

void Scene::AwaitAwake(Component* c) {
    c->_awaitingAwake = true;
    ++c->_gameObject->_awaitingAwake;
    _pendingAwake.push_back(c);
}

void Scene::BeginBuild() {
    if (_buildDepth++ > 0) return;
    _buildStartAwaiting = _pendingAwake.size();
    _buildStartOrder = _nextOrder;
    _earlierWoke = false;
}

void Scene::EndBuild() {
    if (--_buildDepth > 0) return;
    if (_earlierWoke || _strayAwaiting || _pendingAwake.size() < _buildStartAwaiting)
        AwakenPending();
    else
        AwakenFrom(_buildStartAwaiting);  // the earlier ones would only queue again, in the same order
}

void Scene::Woke(const GameObject& object) {
    if (_buildDepth == 0) {
        AwakenPending();
        return;
    }
    for (const auto& c : object._components)
        if (c->_awaitingAwake && c->_order < _buildStartOrder) _earlierWoke = true;
}

void Scene::AwakenPending() {
    if (_buildDepth > 0) return;
    AwakenFrom(0);
}

void Scene::AwakenFrom(size_t first) {
    if (_pendingAwake.size() <= first) return;
    std::vector<Component*> pending(_pendingAwake.begin() + static_cast<std::ptrdiff_t>(first), _pendingAwake.end());
    _pendingAwake.resize(first);
    for (Component* c : pending) {
        c->_awaitingAwake = false;
        --c->_gameObject->_awaitingAwake;
        Awaken(c);  // inactive ones queue themselves again
    }
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(_objectCount);
    for (auto& o : _objects)
        if (o && !o->_destroyed) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (o && !o->_destroyed && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    _systems.push_back({type, std::move(system)});
}

// Started, not removed, enabled and on an active object (the state OnEnable and OnDisable last reported,
// kept up to date by every change, so that the pass need not visit each object).
bool Scene::Dispatchable(const Component* c) { return c->_started && !c->_destroyed && c->_activeState; }

template <class Fn>
void Scene::Dispatch(List list, uint8_t idleBit, Fn&& fn) {
    // Components added during the pass wait for their Start.
    std::vector<Component*>& items = _lists[list];
    const size_t count = items.size();
    constexpr size_t kAhead = 8;  // components live all over the heap: ask for the next ones early
    // A short list stays in the cache from one pass to the next: asking ahead would only cost.
    const size_t ahead = count < kAheadFrom ? 0 : count;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < ahead && items[i + kAhead]) Prefetch(items[i + kAhead]);
        // Half as far ahead its first line has come: the rest of it and its object.
        if (const Component* next = i + kAhead / 2 < ahead ? items[i + kAhead / 2] : nullptr) {
            Prefetch(next, std::min<size_t>(next->_bytes, kAheadBytes));
            Prefetch(next->_gameObject);
        }
        if (list == kFixed && i + 2 < ahead)
            if (const Component* soon = items[i + 2]; soon && soon->_asksAhead) soon->FixedUpdateAhead();
        Component* c = items[i];
        if (!c || !Dispatchable(c) || Held(c)) continue;
        if (!(c->_idle & idleBit)) fn(c);
        // Found not to override the step: it leaves the list (unless it left this scene meanwhile).
        if ((c->_idle & idleBit) && items[i] == c) {
            items[i] = nullptr;
            c->_slots[list] = -1;
            ++_holes[list];
        }
    }
}

template <class Wants, class Fn>
void Scene::DispatchTimed(Wants&& wants, Fn&& fn) {
    // As far as the components that were there when the pass began.
    _timed.ForEach(_nextOrder, [&](Component* c) {
        if (Held(c)) return false;
        if (Dispatchable(c) && wants(c)) fn(c);
        // With nothing left to resume it leaves the queue; its next routine brings it back.
        if (!c->_routines.empty() || !c->_invokes.empty()) return false;
        c->_timed = false;
        return true;
    });
}

void Scene::RunStart() {
    // Components added during the pass wait for the next frame; one that cannot start yet joins again
    // when it becomes able to.
    _pendingStart.ForEach(_nextOrder, [&](Component* c) {
        if (c->_started || c->_destroyed || !c->_awoken || !c->isActiveAndEnabled()) return true;
        if (Held(c)) return false;
        c->_started = true;
        Guarded(c, "Start", [&] { c->Start(); });
        return true;
    });
    // Every one visited has left but the held: what else stays is what joined during the pass.
    _pendingStart.Compact();
}

void Scene::RunFixedUpdate() {
    Dispatch(kFixed, Component::kIdleFixed, [](Component* c) { Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
}

void Scene::RunFixedSystems(FixedPhase phase) {
    for (auto& s : _systems) {
        if (s.system->fixedPhase() != phase) continue;
        try {
            s.system->AfterFixedUpdate(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("fixed step system: ") + e.what());
        }
    }
}

void Scene::RunBeforeUpdate() {
    for (auto& s : _systems) {
        try {
            s.system->BeforeUpdate(*this);
        } catch (const std::exception& e) {
            Log::Error(std::string("per-frame system: ") + e.what());
        }
    }
}

void Scene::RunUpdate() {
    Dispatch(kUpdate, Component::kIdleUpdate, [](Component* c) { Guarded(c, "Update", [&] { c->Update(); }); });
    DispatchTimed([](Component* c) { return !c->_invokes.empty(); },
                  [](Component* c) { Guarded(c, "Invoke", [&] { c->RunDueInvokes(); }); });
    DispatchTimed([](Component* c) { return !c->_routines.empty(); },
                  [](Component* c) { Guarded(c, "Routine", [&] { c->ResumeRoutines(); }); });
}

void Scene::RunLateUpdate() {
    Dispatch(kLate, Component::kIdleLate, [](Component* c) { Guarded(c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void Scene::RunOnGUI() {
    Dispatch(kGui, Component::kIdleGui, [](Component* c) { Guarded(c, "OnGUI", [&] { c->OnGUI(); }); });
}

void Scene::Destroy(GameObject* object, float delay) {
    if (!object || object->_destroyed) return;
    if (delay > 0.0f) {
        _timedDestroy.push_back({Ref<GameObject>(object), Time::timeAsDouble() + delay});
        return;
    }
    _pendingDestroy.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    if (component == &component->transform()) {
        Destroy(&component->gameObject());
        return;
    }
    _pendingComponentDestroy.push_back(component);
}

void Scene::MarkDestroyed(GameObject* object) {
    if (object->_destroyed) return;
    // Children first go through OnDisable/OnDestroy after their parent, in hierarchy order.
    for (auto& c : object->_components) {
        if (c->_destroyed) continue;
        if (c->_activeState)
            Guarded(c.get(), "OnDisable", [&] {
                c->_activeState = false;
                c->OnDisable();
            });
        if (c->_awoken) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        c->_destroyed = true;
        c->StopAllRoutines();
        c->CancelInvoke();
        c->MarkRemoved();
    }
    object->_destroyed = true;
    object->MarkRemoved();
    _deadObjects.push_back(object);
    for (Transform* child : object->transform().children()) MarkDestroyed(&child->gameObject());
}

void Scene::EndOfFrame() {
    const double now = Time::timeAsDouble() + 1e-9;
    if (!_timedDestroy.empty()) {
        for (auto& t : _timedDestroy)
            if (t.object && t.at <= now) _pendingDestroy.push_back(t.object.get());
        std::erase_if(_timedDestroy, [&](const TimedDestroy& t) { return !t.object || t.at <= now; });
    }
    RemoveDestroyed();
    _timed.Compact();
}

void Scene::RemoveDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is pending.
    while (!_pendingDestroy.empty() || !_pendingComponentDestroy.empty()) {
        auto components = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (Component* c : components) {
            if (c->_destroyed) continue;
            if (c->_activeState)
                Guarded(c, "OnDisable", [&] {
                    c->_activeState = false;
                    c->OnDisable();
                });
            if (c->_awoken) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
            c->_destroyed = true;
            c->StopAllRoutines();
            c->CancelInvoke();
            c->MarkRemoved();
            _deadComponents.push_back(c);
        }
        auto objects = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (GameObject* o : objects) MarkDestroyed(o);
    }
    if (_deadObjects.empty() && _deadComponents.empty()) return;

    // The work is in the number of the dead, not of everything in the scene.
    for (GameObject* o : _deadObjects)
        for (auto& c : o->_components)
            if (c.get() != o->_transform) Unlist(c.get());
    for (Component* c : _deadComponents) Unlist(c);
    if (!_pendingAwake.empty() && _buildDepth > 0) _earlierWoke = true;  // the list before the build changes
    if (!_pendingAwake.empty())
        std::erase_if(_pendingAwake, [](Component* c) {
            if (!c->_destroyed) return false;
            c->_awaitingAwake = false;
            --c->_gameObject->_awaitingAwake;
            return true;
        });

    // Freed in creation order: components removed on their own, then whole objects.
    const auto byCreation = [](const GameObject* a, const GameObject* b) { return a->_slot < b->_slot; };
    auto deadComponents = std::move(_deadComponents);
    _deadComponents.clear();
    std::stable_sort(deadComponents.begin(), deadComponents.end(), [&](const Component* a, const Component* b) {
        return byCreation(a->_gameObject, b->_gameObject);
    });
    for (Component* c : deadComponents) {
        GameObject* o = c->_gameObject;
        if (o->_destroyed) continue;  // goes with its object
        const auto at = std::find_if(o->_components.begin(), o->_components.end(),
                                     [&](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
        if (at != o->_components.end()) {
            o->_typeIds.erase(o->_typeIds.begin() + (at - o->_components.begin()));
            o->_components.erase(at);
        }
        o->_transform->MarkStructureChanged();
    }
    auto deadObjects = std::move(_deadObjects);
    _deadObjects.clear();
    std::sort(deadObjects.begin(), deadObjects.end(), byCreation);
    // Orphan live children never happen: a destroyed parent takes its subtree.
    for (GameObject* o : deadObjects) o->transform().DetachFromParent();
    for (GameObject* o : deadObjects) {
        _objects[o->_slot].reset();
        ++_objectHoles;
        --_objectCount;
    }
    Compact();
}

void Scene::Compact() {
    const auto crowded = [](size_t holes, size_t size) { return holes > 32 && holes * 4 > size; };
    for (int l = 0; l < kListCount; ++l) {
        if (!crowded(_holes[l], _lists[l].size())) continue;
        std::erase(_lists[l], nullptr);
        for (size_t i = 0; i < _lists[l].size(); ++i) _lists[l][i]->_slots[l] = static_cast<int32_t>(i);
        _holes[l] = 0;
    }
    if (crowded(_objectHoles, _objects.size())) {
        std::erase(_objects, nullptr);
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_slot = i;
        _objectHoles = 0;
    }
}

void Scene::TransferTo(GameObject* root, Scene& target) {
    if (&target == this || root->transform().parent()) return;
    std::vector<GameObject*> tree;
    root->VisitHierarchy(true, [&](const GameObject& g) {
        tree.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : tree) {
        if (g->_slot >= _objects.size() || _objects[g->_slot].get() != g) continue;
        std::unique_ptr<GameObject> owned = std::move(_objects[g->_slot]);
        ++_objectHoles;
        --_objectCount;
        g->_slot = target._objects.size();
        target._objects.push_back(std::move(owned));
        ++target._objectCount;
        g->_scene = &target;
        if (g->_awaitingAwake > 0) _strayAwaiting = true;
        for (auto& c : g->_components) {
            if (c.get() == g->_transform) continue;
            Unlist(c.get());
            target.Enlist(c.get());
        }
    }
}

}  // namespace engine
