/*
 * Answers ray and closest-point queries on a sphere at the local origin by plain arithmetic, and
 * holds a Bullet sphere of the same size. Both sides take their radius from ScaledRadius, so they
 * agree for a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

SphereCollider::SphereCollider() = default;
SphereCollider::~SphereCollider() = default;

float SphereCollider::ScaledRadius(const vec3& scale) const {
    const vec3 s = glm::abs(scale);
    return std::abs(radius) * std::max(s.x, std::max(s.y, s.z));
}

// The direction must be unit length, as the quadratic omits its leading coefficient. With r 0.5, o
// (0,0,-2) and d (0,0,1): b is -2, c 3.75, the discriminant 0.25, t 1.5.
bool SphereCollider::RaycastShape(const vec3& o, const vec3& d, float maxDistance, const vec3& scale, float& distance,
                                  vec3& normal) const {
    const float r = ScaledRadius(scale);
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    if (c < 0.0f) return false;  // starts inside
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f || t > maxDistance) return false;
    distance = t;
    const vec3 p = o + d * t;
    // A zero radius would divide by zero, so the normal faces back along the ray.
    normal = r > 0.0f ? p / r : -d;
    return true;
}

vec3 SphereCollider::ClosestPointShape(const vec3& p, const vec3& scale) const {
    const float r = ScaledRadius(scale);
    const float length = glm::length(p);
    if (length <= r) return p;
    return p * (r / length);
}

bool SphereCollider::RefreshShape(const vec3& scale) {
    const float r = ScaledRadius(scale);
    if (_shape && r == _shapeRadius) return false;
    // Replacing the shape destroys the old one, so pointers taken earlier from bulletShape dangle;
    // returning true reports the change.
    _shape = std::make_unique<btSphereShape>(r);
    _shapeRadius = r;
    return true;
}

btCollisionShape* SphereCollider::bulletShape() const { return _shape.get(); }

}  // namespace engine
