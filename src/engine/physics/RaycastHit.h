#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

// Where a ray met a collider. A value for the moment of the query: keep a Ref to the collider, not the hit.
struct RaycastHit {
    Collider* collider = nullptr;
    vec3 point{0.0f};
    float distance = 0.0f;
    vec3 normal{0.0f};  // unit length, facing the ray's origin side

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
