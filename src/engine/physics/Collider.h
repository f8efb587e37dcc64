#pragma once
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/UprightPrism.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

// Base of the collision shapes. While it is enabled and its object active, a collider is in its scene's
// PhysicsWorld: queries see it and, if it or the other collider is a trigger, overlaps send
// OnTriggerEnter / OnTriggerStay / OnTriggerExit. It follows its transform (position, rotation and lossy
// scale); `center` is an offset in the object's local space.
class Collider : public Component {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Collider();
    ~Collider() override;

    bool isTrigger = false;
    vec3 center{0.0f};

    // Creation order: ties between hits and the order of trigger events follow it.
    uint64_t id() const { return _id; }
    // In its scene's world right now (enabled, active, not removed).
    bool inWorld() const { return _world != nullptr; }

    // The nearest hit of the ray on this collider alone, enabled or not, within maxDistance. A ray that
    // starts inside a solid shape does not hit it; mesh surfaces are hit from either side.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity) const;
    // The point of this collider nearest to `point`; `point` itself when it lies inside. A triangle mesh
    // is a surface: its nearest surface point.
    vec3 ClosestPoint(const vec3& point) const;

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // The shape frame has its origin at the world position of `center` and the object's world rotation;
    // `scale` is the lossy scale, which each kind applies as it must (a sphere takes the largest axis).
    // Ray directions are unit length; distances are along them.
    virtual bool RaycastShape(const vec3& origin, const vec3& direction, float maxDistance, const vec3& scale,
                              float& distance, vec3& normal) const = 0;
    virtual vec3 ClosestPointShape(const vec3& point, const vec3& scale) const = 0;
    // Within `radius` of the shape: by default through ClosestPointShape.
    virtual bool OverlapsSphereShape(const vec3& center, float radius, const vec3& scale) const;
    // Brings the Bullet shape up to date with the fields and the scale; true when it made a new one.
    virtual bool RefreshShape(const vec3& scale) = 0;
    virtual btCollisionShape* bulletShape() const = 0;
    // A shape that turns with its object inside a ball about its origin (a capsule): that ball's radius,
    // as of the last RefreshShape. Below zero for the others.
    virtual float BallRadius() const { return -1.0f; }

private:
    friend class PhysicsWorld;

    struct Pose {
        vec3 origin{0.0f};
        quat rotation{1, 0, 0, 0};
        vec3 scale{1.0f};
    };
    Pose CurrentPose() const;
    bool RaycastPose(const Pose& pose, const Ray& ray, float maxDistance, RaycastHit& hit) const;
    vec3 ClosestPointPose(const Pose& pose, const vec3& point) const;
    bool OverlapsSpherePose(const Pose& pose, const vec3& center, float radius) const;

    uint64_t _id;
    PhysicsWorld* _world = nullptr;              // the world it is in, if any
    std::unique_ptr<btCollisionObject> _object;  // its proxy in that world
    Pose _pose;                                  // as last synced into the world
    uint64_t _poseClock = 0;                     // Transform::changeClock() when _pose was read
    vec3 _poseCenter{0.0f};
    // The trigger pass's quick shape of a convex hull, read from the Bullet shape the world holds.
    UprightPrism _prism;
    bool _prismRead = false;
    // The box around the shape as last synced, for the trigger pass's own broad phase; Bullet's broad phase
    // (for queries) hears of a move only when a query comes.
    vec3 _boxMin{0.0f}, _boxMax{0.0f};
    bool _broadphaseStale = false;
    bool _transformStale = false;  // Bullet's object still has an older pose
};

}  // namespace engine
