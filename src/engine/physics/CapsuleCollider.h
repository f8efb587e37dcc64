#pragma once
#include <memory>

#include "engine/physics/Collider.h"

class btCapsuleShape;

namespace engine {

// A capsule along the local y axis: `height` from end to end, caps included; a height under twice the
// radius leaves a sphere. The y scale stretches the height, the larger of x and z the radius.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider();
    ~CapsuleCollider() override;

    float radius = 0.5f;
    float height = 2.0f;

protected:
    bool RaycastShape(const vec3& origin, const vec3& direction, float maxDistance, const vec3& scale, float& distance,
                      vec3& normal) const override;
    vec3 ClosestPointShape(const vec3& point, const vec3& scale) const override;
    bool RefreshShape(const vec3& scale) override;
    btCollisionShape* bulletShape() const override;
    // The Bullet capsule's radius plus its half height, without going to the shape.
    float BallRadius() const override { return _shapeRadius + _shapeHalfSegment; }

private:
    // The scaled radius and half the length of the core segment.
    void Dimensions(const vec3& scale, float& r, float& halfSegment) const;

    std::unique_ptr<btCapsuleShape> _shape;
    float _shapeRadius = -1.0f;
    float _shapeHalfSegment = -1.0f;
};

}  // namespace engine
