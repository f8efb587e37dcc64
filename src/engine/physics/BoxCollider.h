/*
 * Declares a box collider whose scaled half extents drive both its geometric queries and its
 * cached Bullet shape.
 */
#pragma once
#include <memory>

#include "engine/physics/Collider.h"

class btBoxShape;

namespace engine {

// A box of `size` around `center`, in the object's local axes.
class BoxCollider : public Collider {
public:
    BoxCollider();
    // Defined in the .cpp, where btBoxShape is complete, as unique_ptr needs to delete it.
    ~BoxCollider() override;

    vec3 size{1.0f};

protected:
    bool RaycastShape(const vec3& origin, const vec3& direction, float maxDistance, const vec3& scale, float& distance,
                      vec3& normal) const override;
    vec3 ClosestPointShape(const vec3& point, const vec3& scale) const override;
    bool RefreshShape(const vec3& scale) override;
    btCollisionShape* bulletShape() const override;

private:
    // abs keeps mirrored scales usable: size 2 with scale -3 gives 3.
    vec3 HalfExtents(const vec3& scale) const { return glm::abs(size * scale) * 0.5f; }

    std::unique_ptr<btBoxShape> _shape;
    vec3 _shapeHalfExtents{-1.0f};
};

}  // namespace engine
