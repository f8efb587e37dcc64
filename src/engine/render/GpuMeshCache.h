#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/GpuMesh.h"

namespace engine {

class Mesh;

// The GPU copies of the scene's meshes. A copy is made on first use and again after the mesh's
// revision changed; meshes with equal contents share one copy, so that objects cloned from one
// template (each with its own freshly built mesh) still fall into one instanced batch.
class GpuMeshCache {
public:
    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // Null for an empty mesh, or for a broken one (logged once per revision).
    GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that are gone.
    void Collect();
    // GPU copies alive.
    size_t copies() const { return _copies.size(); }

private:
    struct Copy {
        std::unique_ptr<GpuMesh> gpu;
        std::vector<GpuVertex> vertices;
        std::vector<uint32_t> indices;
        uint64_t hash = 0;
        int users = 0;
    };
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t revision = 0;
        Copy* copy = nullptr;
    };

    Copy* Share(std::vector<GpuVertex> vertices, std::vector<uint32_t> indices);
    void Release(Copy* copy);

    std::unordered_map<const Mesh*, Entry> _entries;
    std::unordered_multimap<uint64_t, std::unique_ptr<Copy>> _copies;
};

}  // namespace engine
