#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangle geometry, shared by renderers and mesh colliders through std::shared_ptr.
// Attribute arrays are either empty or as long as `positions`; three indices per triangle.
class Mesh {
public:
    std::string name;
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec4> colors;
    std::vector<vec2> uvs;
    std::vector<uint32_t> indices;
    Bounds bounds;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }

    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    // Throws engine::Error naming the mesh and the broken array.
    void Validate() const;
    void Clear();

    // Bumped by every change made through the methods above or MarkChanged(); the GPU copy follows it.
    uint64_t revision() const { return _revision; }
    void MarkChanged() { ++_revision; }

private:
    uint64_t _revision = 1;
};

}  // namespace engine
