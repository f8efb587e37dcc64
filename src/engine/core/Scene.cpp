#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A callback that throws is logged; the loop goes on with the next one.
template <class Fn>
void Guarded(Component* c, const char* phase, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(phase) + " of " + c->gameObject().name + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(phase) + " of " + c->gameObject().name + ": unknown error");
    }
}

}  // namespace

Scene::Scene(std::string name) : _name(std::move(name)) {}

Scene::~Scene() {
    _tearingDown = true;
    for (Component* c : _components)
        if (c && c->_awoken && !c->_destroyed) Guarded(c, "OnDestroy", [&] { c->OnDestroy(); });
    // Components are removed before the systems they may have registered with.
    _components.clear();
    _objects.clear();
    _systems.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = owned.get();
    _objects.push_back(std::move(owned));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

void Scene::Register(Component* component) {
    _components.push_back(component);
    if (_buildDepth > 0)
        _pendingAwake.push_back(component);
    else
        Awaken(component);
}

void Scene::Awaken(Component* c) {
    if (c->_awoken || c->_destroyed) return;
    if (!c->gameObject().activeInHierarchy()) {
        if (std::find(_pendingAwake.begin(), _pendingAwake.end(), c) == _pendingAwake.end()) _pendingAwake.push_back(c);
        return;
    }
    c->_awoken = true;
    Guarded(c, "Awake", [&] { c->Awake(); });
    c->UpdateActivation();
}

void Scene::EndBuild() {
    if (--_buildDepth > 0) return;
    AwakenPending();
}

void Scene::AwakenPending() {
    if (_buildDepth > 0 || _pendingAwake.empty()) return;
    auto pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    for (Component* c : pending) Awaken(c);  // inactive ones queue themselves again
}

std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(_objects.size());
    for (auto& o : _objects)
        if (!o->_destroyed) out.push_back(o.get());
    return out;
}

GameObject* Scene::Find(const std::string& name) const {
    for (auto& o : _objects)
        if (!o->_destroyed && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
    _systems.push_back({type, std::move(system)});
}

template <class Wants, class Fn>
void Scene::DispatchIf(Wants&& wants, Fn&& fn) {
    // Components added during the pass wait for their Start.
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c || !c->_started || c->_destroyed || !wants(c) || !c->isActiveAndEnabled()) continue;
        fn(c);
    }
}

void Scene::RunStart() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (!c || c->_started || !c->_awoken || c->_destroyed || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        Guarded(c, "Start", [&] { c->Start(); });
    }
}

void Scene::RunFixedUpdate() {
    DispatchIf([](Component* c) { return !(c->_idle & Component::kIdleFixed); },
               [](Component* c) { Guarded(c, "FixedUpdate", [&] { c->FixedUpdate(); }); });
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
    DispatchIf([](Component* c) { return !(c->_idle & Component::kIdleUpdate); },
               [](Component* c) { Guarded(c, "Update", [&] { c->Update(); }); });
    DispatchIf([](Component* c) { return !c->_invokes.empty(); },
               [](Component* c) { Guarded(c, "Invoke", [&] { c->RunDueInvokes(); }); });
    DispatchIf([](Component* c) { return !c->_routines.empty(); },
               [](Component* c) { Guarded(c, "Routine", [&] { c->ResumeRoutines(); }); });
}

void Scene::RunLateUpdate() {
    DispatchIf([](Component* c) { return !(c->_idle & Component::kIdleLate); },
               [](Component* c) { Guarded(c, "LateUpdate", [&] { c->LateUpdate(); }); });
}

void Scene::RunOnGUI() {
    DispatchIf([](Component* c) { return !(c->_idle & Component::kIdleGui); },
               [](Component* c) { Guarded(c, "OnGUI", [&] { c->OnGUI(); }); });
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
    _removals = true;
    for (Transform* child : object->transform().children()) MarkDestroyed(&child->gameObject());
}

void Scene::EndOfFrame() {
    const double now = Time::timeAsDouble() + 1e-9;
    for (auto& t : _timedDestroy)
        if (t.object && t.at <= now) _pendingDestroy.push_back(t.object.get());
    std::erase_if(_timedDestroy, [&](const TimedDestroy& t) { return !t.object || t.at <= now; });
    RemoveDestroyed();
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
            _removals = true;
        }
        auto objects = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (GameObject* o : objects) MarkDestroyed(o);
    }

    if (!_removals) return;
    _removals = false;
    // Drop dead components from the dispatch list, then free dead objects and components.
    std::erase_if(_components, [](Component* c) { return c->_destroyed; });
    std::erase_if(_pendingAwake, [](Component* c) { return c->_destroyed; });
    for (auto& o : _objects) {
        if (o->_destroyed) {
            o->transform().DetachFromParent();
            // Orphan live children never happen: a destroyed parent takes its subtree.
            continue;
        }
        auto& comps = o->_components;
        std::erase_if(comps, [](const std::unique_ptr<Component>& c) { return c->_destroyed; });
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->_destroyed; });
}

void Scene::TransferTo(GameObject* root, Scene& target) {
    if (&target == this || root->transform().parent()) return;
    std::vector<GameObject*> tree;
    root->VisitHierarchy(true, [&](const GameObject& g) {
        tree.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : tree) {
        auto it = std::find_if(_objects.begin(), _objects.end(), [&](auto& o) { return o.get() == g; });
        if (it == _objects.end()) continue;
        target._objects.push_back(std::move(*it));
        _objects.erase(it);
        g->_scene = &target;
        for (auto& c : g->_components) {
            if (c.get() == &g->transform()) continue;
            _components.erase(std::remove(_components.begin(), _components.end(), c.get()), _components.end());
            target._components.push_back(c.get());
        }
    }
}

}  // namespace engine
