#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;

// One vertex as the GPU reads it (attributes 0-3 of the mesh programs).
struct GpuVertex {
    vec3 position;
    vec3 normal;  // zero where the mesh has none: the fragment stage uses the face's own
    vec4 color;
    vec2 uv;
};

// One instance of a batch (attributes 4-9): where it stands, its colour and its shader parameters.
struct GpuInstance {
    mat4 model;
    vec4 color;
    vec4 params;  // x dissolve, y receives shadows, z dissolve noise scale
};

// A vertex array with its vertex and index buffers. Needs a current GL context.
class GpuMesh {
public:
    GpuMesh();
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // A mesh's attributes with the defaults filled in (white, no normal, uv 0).
    static std::vector<GpuVertex> Vertices(const Mesh& mesh);

    // `stream` for geometry rebuilt every frame (trail ribbons).
    void Upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices, bool stream = false);
    // Binds the vertex array with its per-instance attributes read from `buffer` at `byteOffset`.
    void BindInstances(uint32_t buffer, size_t byteOffset) const;
    // Draws `instances` copies of the bound mesh.
    void DrawInstanced(int instances) const;

    int indexCount() const { return _indexCount; }
    int triangleCount() const { return _indexCount / 3; }
    // Every vertex has a normal: the light may be worked out once a vertex.
    bool normals() const { return _normals; }
    const Bounds& bounds() const { return _bounds; }

private:
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    int _indexCount = 0;
    Bounds _bounds;
    bool _normals = false;
};

}  // namespace engine
