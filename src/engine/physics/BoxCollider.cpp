/*
 * Intersects rays and finds closest points directly on an origin-centred box, and keeps a matching
 * Bullet shape that is replaced only when the scaled half extents change.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

BoxCollider::BoxCollider() = default;
BoxCollider::~BoxCollider() = default;

bool BoxCollider::RaycastShape(const vec3& o, const vec3& d, float maxDistance, const vec3& scale, float& distance,
                               vec3& normal) const {
    const vec3 h = HalfExtents(scale);
    float enter = -Collider::kInfinity, exit = Collider::kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it must start between them;
        // skipping the axis also avoids dividing by zero.
        if (d[i] == 0.0f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i];
        float t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The last face pair entered decides the hit: h = 1 on each axis, o = (-3,0,0), d =
        // (1,0,0) gives enter 2, exit 4, normal (-1,0,0).
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
    }
    // Starting inside (enter < 0) is no hit.
    if (axis < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    normal = vec3(0.0f);
    normal[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

vec3 BoxCollider::ClosestPointShape(const vec3& p, const vec3& scale) const {
    const vec3 h = HalfExtents(scale);
    return glm::clamp(p, -h, h);
}

bool BoxCollider::RefreshShape(const vec3& scale) {
    const vec3 h = HalfExtents(scale);
    if (_shape && h == _shapeHalfExtents) return false;
    // Assigning destroys the previous shape, so pointers obtained earlier from bulletShape()
    // dangle once this returns true.
    _shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // Bullet rounds a box's edges by its margin; keep that within thin boxes.
    _shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z})));
    _shapeHalfExtents = h;
    return true;
}

btCollisionShape* BoxCollider::bulletShape() const { return _shape.get(); }

}  // namespace engine
