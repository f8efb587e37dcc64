#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;

// A scene object: a name, a layer, an active flag and its components; it always has a Transform.
// Owned by its Scene; build one with Scene::CreateGameObject or Instantiate.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag;
    // It and everything under it keep running while the simulation is held (the UI of a paused match).
    bool keepsRunning = false;
    bool KeepsRunning() const;

    Transform& transform() const { return *_transform; }
    Scene& scene() const { return *_scene; }

    bool activeSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and reparenting, because every callback of every frame asks it.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->_typeId = component_type::IdOf<T>();
        raw->_bytes = static_cast<uint16_t>(std::min<size_t>(sizeof(T), UINT16_MAX));
        // The callbacks its class does not override are known idle from the start: the scene never
        // lists it for them (a disabled renderer does not sit in every step's pass).
        raw->_idle |= Component::IdleOf<T>();
        raw->_asksAhead = Component::AsksAhead<T>();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>) {
            T* t = _transform;
            return t->alive() ? t : nullptr;
        } else {
            // A class already known not to be a T is passed over on its id alone, the component unread.
            const auto& table = component_type::offsets<std::remove_cv_t<T>>;
            for (size_t k = 0; k < _components.size(); ++k) {
                const int id = _typeIds[k];
                if (id >= 0 && static_cast<size_t>(id) < table.size() &&
                    table[static_cast<size_t>(id)] == component_type::kNot)
                    continue;
                const auto& c = _components[k];
                if (auto* t = ComponentCast<T>(c.get()); t && c->alive()) return t;
            }
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && c->alive()) out.push_back(t);
        return out;
    }
    // Depth first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then up the parent chain.
    template <class T>
    T* GetComponentInParent() const {
        T* found = nullptr;
        VisitParents([&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Visits this object and its descendants depth first; the visitor returns false to stop.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
    void VisitParents(const std::function<bool(const GameObject&)>& visit) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class Scene;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void PropagateActivation();

    Scene* _scene;
    Transform* _transform = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    size_t _slot = 0;  // where it stands in its scene's objects
    // Its components on its scene's list waiting for Awake: an object with none has nothing to wake when
    // it becomes active.
    uint32_t _awaitingAwake = 0;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<int> _typeIds;  // each component's class id, beside it: look-ups read these, not the components
};

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
}  // namespace engine

// Most users of a GameObject reach its Transform.
#include "engine/core/Transform.h"
