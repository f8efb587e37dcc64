/*
 * Answers rays, closest points and Bullet's shape requests for a capsule in its own unrotated
 * frame, as all points within r of a core segment on the y axis. Dimensions derives r and the half
 * segment from the public fields and the scale on each call, so the direct queries see edited
 * fields at once. The Bullet shape follows only when RefreshShape runs.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The entry of a ray into a sphere at the origin, for a ray that starts outside it.
bool EnterSphere(const vec3& o, const vec3& d, float r, float& t) {
    // d must have unit length, which drops the quadratic's leading factor: from z = -3 towards +z
    // with r = 1, b = -3, c = 8 and t = 3 - 1 = 2.
    const float b = glm::dot(o, d);
    const float c = glm::dot(o, o) - r * r;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    t = -b - std::sqrt(discriminant);
    return t >= 0.0f;
}

}  // namespace

CapsuleCollider::CapsuleCollider() = default;
CapsuleCollider::~CapsuleCollider() = default;

void CapsuleCollider::Dimensions(const vec3& scale, float& r, float& halfSegment) const {
    const vec3 s = glm::abs(scale);
    r = std::abs(radius) * std::max(s.x, s.z);
    // Height 2 and radius 0.5 give 0.5 here; with a y scale of 0.25 it would be 0.25 - 0.5, held
    // at 0.
    halfSegment = std::max(0.0f, std::abs(height) * s.y * 0.5f - r);
}

bool CapsuleCollider::RaycastShape(const vec3& o, const vec3& d, float maxDistance, const vec3& scale, float& distance,
                                   vec3& normal) const {
    float r, hs;
    Dimensions(scale, r, hs);
    const vec3 axisPoint(0.0f, std::clamp(o.y, -hs, hs), 0.0f);
    if (glm::dot(o - axisPoint, o - axisPoint) < r * r) return false;  // starts inside

    float best = Collider::kInfinity;
    vec3 bestNormal(0.0f);
    // The side: an infinite cylinder, kept where it lies between the caps.
    const float a = d.x * d.x + d.z * d.z;
    // A ray parallel to the axis has a = 0 and can enter only through a cap.
    if (a > 0.0f) {
        const float b = o.x * d.x + o.z * d.z;
        const float c = o.x * o.x + o.z * o.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const vec3 p = o + d * t;
            if (t >= 0.0f && std::abs(p.y) <= hs) {
                best = t;
                bestNormal = vec3(p.x, 0.0f, p.z);
            }
        }
    }
    // The caps: the entry into a cap sphere comes first wherever the side does not.
    for (const float y : {-hs, hs}) {
        const vec3 c(0.0f, y, 0.0f);
        float t;
        if (EnterSphere(o - c, d, r, t) && t < best) {
            best = t;
            bestNormal = o + d * t - c;
        }
    }
    if (best == Collider::kInfinity || best > maxDistance) return false;
    distance = best;
    // With r = 0 the hit can lie on the core itself, leaving a zero offset that the caller could
    // not normalise.
    normal = glm::dot(bestNormal, bestNormal) > 0.0f ? bestNormal : -d;
    return true;
}

vec3 CapsuleCollider::ClosestPointShape(const vec3& p, const vec3& scale) const {
    float r, hs;
    Dimensions(scale, r, hs);
    const vec3 q(0.0f, std::clamp(p.y, -hs, hs), 0.0f);
    const vec3 v = p - q;
    const float length = glm::length(v);
    // This also takes length 0, so the division below never has a zero divisor.
    if (length <= r) return p;
    return q + v * (r / length);
}

bool CapsuleCollider::RefreshShape(const vec3& scale) {
    float r, hs;
    Dimensions(scale, r, hs);
    if (_shape && r == _shapeRadius && hs == _shapeHalfSegment) return false;
    // Bullet's second argument is the distance between the cap centres, not the full height.
    _shape = std::make_unique<btCapsuleShape>(r, hs * 2.0f);
    _shapeRadius = r;
    _shapeHalfSegment = hs;
    return true;
}

btCollisionShape* CapsuleCollider::bulletShape() const { return _shape.get(); }

}  // namespace engine
