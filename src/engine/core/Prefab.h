#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Component;

// A template: a named factory that builds a fresh object tree with its authored values.
struct Prefab {
    std::string name;
    std::function<GameObject*(Scene&, Transform* parent)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Clones the template into the parent's scene (the active scene without a parent), at a world pose.
GameObject* Instantiate(const Prefab& prefab, const vec3& position, const quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Removal at the end of the frame, or after `delay` seconds.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
