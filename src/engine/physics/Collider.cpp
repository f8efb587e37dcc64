#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

uint64_t _nextColliderId = 1;

}  // namespace

Collider::Collider() : _id(_nextColliderId++) {}

Collider::~Collider() {
    if (_world) _world->Remove(*this);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    // Its trigger pairs end at the next trigger pass, with the collider still there to name.
    if (_world) _world->Remove(*this);
}

void Collider::OnDestroy() {
    // The frame's removals disable a collider before destroying it; only a scene being torn down destroys
    // one that is still in its world, and then nobody is told.
    const bool tearingDown = _world != nullptr;
    if (_world) _world->Remove(*this);
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->ColliderDestroyed(*this, tearingDown);
}

Collider::Pose Collider::CurrentPose() const {
    const Transform& t = transform();
    return Pose{t.TransformPoint(center), t.rotation(), t.lossyScale()};
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    return RaycastPose(CurrentPose(), ray, maxDistance, hit);
}

vec3 Collider::ClosestPoint(const vec3& point) const { return ClosestPointPose(CurrentPose(), point); }

bool Collider::OverlapsSphereShape(const vec3& c, float radius, const vec3& scale) const {
    const vec3 d = ClosestPointShape(c, scale) - c;
    return glm::dot(d, d) <= radius * radius;
}

bool Collider::RaycastPose(const Pose& pose, const Ray& ray, float maxDistance, RaycastHit& hit) const {
    if (!(maxDistance >= 0.0f)) return false;
    const float length = glm::length(ray.direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return false;
    const vec3 direction = ray.direction / length;
    const quat toShape = glm::conjugate(pose.rotation);
    float distance = 0.0f;
    vec3 normal(0.0f);
    if (!RaycastShape(toShape * (ray.origin - pose.origin), toShape * direction, maxDistance, pose.scale, distance,
                      normal))
        return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.origin + direction * distance;
    hit.normal = glm::normalize(pose.rotation * normal);
    return true;
}

vec3 Collider::ClosestPointPose(const Pose& pose, const vec3& point) const {
    const vec3 local = glm::conjugate(pose.rotation) * (point - pose.origin);
    const vec3 closest = ClosestPointShape(local, pose.scale);
    if (closest == local) return point;  // inside: exactly the point asked about
    return pose.origin + pose.rotation * closest;
}

bool Collider::OverlapsSpherePose(const Pose& pose, const vec3& c, float radius) const {
    return OverlapsSphereShape(glm::conjugate(pose.rotation) * (c - pose.origin), radius, pose.scale);
}

}  // namespace engine
