#pragma once
#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// How finely the walkable surface is sampled, and the figures that walk on it (world units, degrees).
struct NavMeshSettings {
    float cellSize = 0.05f;
    float cellHeight = 0.01f;
    float agentRadius = 0.1f;  // the walkable area keeps this far from every edge
    float agentHeight = 0.3f;
    float agentMaxClimb = 0.05f;
    float agentMaxSlope = 45.0f;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavMeshHit {
    vec3 position{0.0f};
    vec3 normal{0.0f};
    float distance = 0.0f;
    bool hit = false;
};

// A navigation mesh built by Recast from walkable triangles, with the queries the game asks of it.
// Queries share one Detour query object: not for use from several threads.
class NavMesh {
public:
    // Triangles are three indices each; their winding does not matter. Throws Error on bad input or
    // when nothing walkable remains. The same triangles and settings again load the mesh built the first
    // time (the last few are kept). With a `cacheFolder`, a mesh built once is kept there too, in a file
    // named after the hash of the triangles and settings, for the next run; a file that fails its checks
    // is built again and replaced.
    static std::unique_ptr<NavMesh> Build(std::span<const vec3> vertices, std::span<const int> indices,
                                          const NavMeshSettings& settings = {},
                                          const std::filesystem::path& cacheFolder = {});
    // Forgets the meshes kept in memory (not those in a cache folder).
    static void ForgetBuilt();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The nearest point of the mesh within maxDistance of the point.
    std::optional<vec3> SamplePosition(const vec3& point, float maxDistance) const;
    // Walks a straight line over the mesh from `from` (which must be on it) towards `to`; true when an
    // edge stops it, with the hit filled in either way (position is where the walk ended).
    bool Raycast(const vec3& from, const vec3& to, NavMeshHit& hit) const;
    // The corners of the shortest way, `from` first. A partial path ends at the reachable point nearest
    // to `to`.
    NavPathStatus CalculatePath(const vec3& from, const vec3& to, std::vector<vec3>& corners) const;

    const NavMeshSettings& settings() const { return _settings; }
    int polygonCount() const { return _polygonCount; }
    vec3 boundsMin() const { return _boundsMin; }
    vec3 boundsMax() const { return _boundsMax; }

    // The Detour objects, for the crowd.
    dtNavMesh* detourMesh() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }
    const dtQueryFilter& filter() const { return *_filter; }
    // Half extents of the box searched around a point to find the mesh under it.
    vec3 locateExtents() const;
    // The polygon under or nearest to a point within the extents, and its point nearest; 0 (and `nearest`
    // untouched) when none. Detour's answer for that box, found quickly for a point on the mesh.
    unsigned int Locate(const vec3& point, const vec3& halfExtents, vec3& nearest) const;

private:
    struct Built;

    NavMesh() = default;
    static std::unique_ptr<NavMesh> Load(const Built& built);
    static std::deque<Built>& Remembered();
    static void Rasterise(Built& built);
    static bool ReadCache(const std::filesystem::path& file, uint64_t key, Built& built);
    static void WriteCache(const std::filesystem::path& file, uint64_t key, const Built& built);

    NavMeshSettings _settings;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    int _polygonCount = 0;
    vec3 _boundsMin{0.0f};
    vec3 _boundsMax{0.0f};
    // Answers of Locate by the bits of the question: the pieces chasing one target ask for its spot each.
    struct Located {
        vec3 point{0.0f}, extents{0.0f}, nearest{0.0f};
        unsigned int ref = 0;
        bool known = false;
    };
    static constexpr size_t kLocated = 256;
    mutable std::array<Located, kLocated> _located{};
    unsigned int Search(const vec3& point, const vec3& halfExtents, vec3& nearest) const;
};

}  // namespace engine
