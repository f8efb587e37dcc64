#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Triangles in the object's local space (offset by `center`). As a triangle mesh it is a surface, hit from
// either side; with `convex` it is the solid convex hull of its vertices.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    bool convex = false;

    // Three indices per triangle into `vertices`. Throws Error for a count that is not a multiple of three
    // or an index past the vertices; the collider keeps its mesh then.
    void SetMesh(std::vector<vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<vec3>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    size_t triangleCount() const { return _indices.size() / 3; }

protected:
    bool RaycastShape(const vec3& origin, const vec3& direction, float maxDistance, const vec3& scale, float& distance,
                      vec3& normal) const override;
    vec3 ClosestPointShape(const vec3& point, const vec3& scale) const override;
    bool OverlapsSphereShape(const vec3& center, float radius, const vec3& scale) const override;
    bool RefreshShape(const vec3& scale) override;
    btCollisionShape* bulletShape() const override;

private:
    struct Geometry;
    // Calls fn with every triangle (in the shape frame, scaled) whose bounds may meet the box lo..hi.
    void ForTrianglesNear(const vec3& lo, const vec3& hi, const vec3& scale,
                          const std::function<void(const vec3&, const vec3&, const vec3&)>& fn) const;

    std::vector<vec3> _vertices;
    std::vector<uint32_t> _indices;
    std::unique_ptr<Geometry> _geometry;
};

}  // namespace engine
