/*
 * Finds the GPU mesh for a scene mesh in two steps: the mesh's address leads to an entry with the
 * revision last seen, and a hash of the contents leads to a copy that equal meshes share. Get
 * fills both tables, giving up an entry's old copy once the revision has moved. Collect drops the
 * entries of dead meshes through the same user counts, and a copy is destroyed with its last user.
 */
#include "engine/render/GpuMeshCache.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

uint64_t Fnv1a(const void* data, size_t bytes, uint64_t h) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

GpuMeshCache::~GpuMeshCache() = default;

GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    Entry& e = _entries[mesh.get()];
    // A mesh at the address of one that is gone is a new mesh.
    const bool stale = e.mesh.expired() || e.mesh.lock() != mesh;
    if (!stale && e.revision == mesh->revision()) return e.copy ? e.copy->gpu.get() : nullptr;

    // Must come before the entry is overwritten, which would lose the pointer and leave the user
    // count too high for good.
    if (e.copy) Release(e.copy);
    // Recorded ahead of the checks below, so an empty or broken mesh takes the early return until
    // its revision changes.
    e = Entry{mesh, mesh->revision(), nullptr};
    if (mesh->indices.empty()) return nullptr;
    try {
        mesh->Validate();
    } catch (const std::exception& ex) {
        Log::Error(std::string("not drawn: ") + ex.what());
        return nullptr;
    }
    e.copy = Share(GpuMesh::Vertices(*mesh), mesh->indices);
    return e.copy->gpu.get();
}

GpuMeshCache::Copy* GpuMeshCache::Share(std::vector<GpuVertex> vertices, std::vector<uint32_t> indices) {
    const size_t vertexBytes = vertices.size() * sizeof(GpuVertex);
    const size_t indexBytes = indices.size() * sizeof(uint32_t);
    uint64_t h = Fnv1a(vertices.data(), vertexBytes, 14695981039346656037ull);
    // Continues from the vertex hash, so one key covers both arrays.
    h = Fnv1a(indices.data(), indexBytes, h);
    auto [first, last] = _copies.equal_range(h);
    for (auto it = first; it != last; ++it) {
        Copy& c = *it->second;
        // An equal hash only names a candidate. Sizes are compared first, which keeps memcmp
        // inside both arrays.
        if (c.vertices.size() == vertices.size() && c.indices.size() == indices.size() &&
            std::memcmp(c.vertices.data(), vertices.data(), vertexBytes) == 0 &&
            std::memcmp(c.indices.data(), indices.data(), indexBytes) == 0) {
            ++c.users;
            return &c;
        }
    }
    auto copy = std::make_unique<Copy>();
    copy->gpu = std::make_unique<GpuMesh>();
    copy->gpu->Upload(vertices, indices);
    copy->vertices = std::move(vertices);
    copy->indices = std::move(indices);
    copy->hash = h;
    copy->users = 1;
    Copy* raw = copy.get();
    _copies.emplace(h, std::move(copy));
    return raw;
}

void GpuMeshCache::Release(Copy* copy) {
    if (--copy->users > 0) return;
    // Different contents may sit under one hash, so the copy is picked out by its pointer.
    auto [first, last] = _copies.equal_range(copy->hash);
    for (auto it = first; it != last; ++it)
        if (it->second.get() == copy) {
            _copies.erase(it);
            return;
        }
}

void GpuMeshCache::Collect() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            if (it->second.copy) Release(it->second.copy);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
