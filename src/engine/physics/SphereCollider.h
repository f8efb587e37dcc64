/*
 * Declares a sphere collider that owns its Bullet shape and rebuilds it only when the scaled
 * radius changes.
 */
#pragma once
#include <memory>

#include "engine/physics/Collider.h"

class btSphereShape;

namespace engine {

// A sphere of `radius` around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    SphereCollider();
    // Defined in the .cpp, where btSphereShape is complete, because unique_ptr needs the full type
    // to delete it.
    ~SphereCollider() override;

    float radius = 0.5f;

protected:
    bool RaycastShape(const vec3& origin, const vec3& direction, float maxDistance, const vec3& scale, float& distance,
                      vec3& normal) const override;
    vec3 ClosestPointShape(const vec3& point, const vec3& scale) const override;
    bool RefreshShape(const vec3& scale) override;
    btCollisionShape* bulletShape() const override;

private:
    float ScaledRadius(const vec3& scale) const;

    // Null until the first RefreshShape, and so is what bulletShape returns.
    std::unique_ptr<btSphereShape> _shape;
    float _shapeRadius = -1.0f;
};

}  // namespace engine
