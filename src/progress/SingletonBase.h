#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Global {

// A component of which one instance is wanted: Instance() finds it in the loaded scenes or, when there is
// none, makes one on a new object that survives scene loads.
template <class T>
class SingletonBase : public engine::Component {
public:
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        for (engine::Scene* scene : engine::SceneManager::runningScenes()) {
            if (T* found = scene->FindObjectOfType<T>()) {
                _instance = found;
                return found;
            }
        }
        // A made instance lives in the scene of survivors from the start.
        engine::GameObject* object = engine::SceneManager::persistentScene().CreateGameObject("Singleton");
        T* made = object->AddComponent<T>();
        _instance = made;
        return made;
    }

    // Forgets the remembered instance. For tests.
    static void Reset() { _instance = nullptr; }

protected:
    static inline engine::Ref<T> _instance;
};

}  // namespace Global
