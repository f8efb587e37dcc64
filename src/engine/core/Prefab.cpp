/*
 * Builds object trees from templates and forwards removals and transfers to the scene that holds
 * the object. Both Instantiate overloads run the factory between BeginBuild and EndBuild, so Awake
 * of the new components waits until the outermost build ends, when the tree is complete and, in
 * the first overload, posed.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Error.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {
Scene& TargetScene(Transform* parent) {
    if (parent) return parent->scene();
    Scene* active = SceneManager::GetActiveScene();
    if (!active) throw Error("Instantiate without an active scene");
    return *active;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, const vec3& position, const quat& rotation, Transform* parent) {
    if (!prefab) throw Error("Instantiate of an empty template");
    Scene& scene = TargetScene(parent);
    scene.BeginBuild();
    GameObject* object = nullptr;
    try {
        object = prefab.build(scene, parent);
        if (object) object->transform().SetPositionAndRotation(position, rotation);
    } catch (...) {
        // The build depth must drop on this path too: left raised, it would hold back every later
        // Awake in the scene.
        scene.EndBuild();
        throw;
    }
    scene.EndBuild();
    return object;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab) throw Error("Instantiate of an empty template");
    Scene& scene = TargetScene(parent);
    scene.BeginBuild();
    GameObject* object = nullptr;
    try {
        object = prefab.build(scene, parent);
    } catch (...) {
        scene.EndBuild();
        throw;
    }
    scene.EndBuild();
    return object;
}

void Destroy(GameObject* object, float delay) {
    if (object) object->scene().Destroy(object, delay);
}

void Destroy(Component* component) {
    if (component) component->scene().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // TransferTo ignores an object that has a parent, so a child takes its whole tree along.
    Transform* root = object->transform().root();
    root->scene().TransferTo(&root->gameObject(), SceneManager::persistentScene());
}

}  // namespace engine
