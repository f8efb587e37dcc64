/*
 * Turns walkable triangles into a Detour navigation mesh and answers nearest-point, straight-line
 * and path queries on it. Build checks the input, then looks for a finished tile in memory, then
 * in the cache folder, and runs Rasterise when neither has one. Whatever the source, Load makes
 * the live mesh from a Built record and gives it its own copy of the tile. The queries first pin
 * their points to polygons through Locate, which remembers recent answers, and then hand the
 * polygon references to Detour. The remembered tiles are shared by the whole process, and each
 * mesh's query object and memo change even in const calls, so callers must not overlap.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include <unistd.h>

#include "engine/core/Bytes.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/FileBytes.h"

namespace engine {
// The header passes polygon references as unsigned int without including Detour. With Detour's
// 64-bit references this stops the build instead of cutting them short.
static_assert(sizeof(dtPolyRef) == sizeof(unsigned int));

namespace {

// Sizes the stack buffers in Raycast and CalculatePath, for polygons and for corners alike. A
// corridor with more polygons is cut off at this length, and CalculatePath then reports it as
// partial.
constexpr int kMaxPathPolys = 256;
// The node pool of the path search. A search that uses it up ends at the best polygon found so
// far, which also comes out as a partial path.
constexpr int kMaxQueryNodes = 2048;

// Recast reports failures through its context; keep the first error for the exception.
class BuildContext : public rcContext {
public:
    // The base constructor switches logging and timers on together; only the log is wanted here.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, static_cast<size_t>(len));
    }
};

// One deleter for all the Recast types: the overload is picked by pointer type, so each object
// goes back through its own free function on every exit, thrown errors included.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

[[noreturn]] void Fail(const BuildContext& ctx, const std::string& step) {
    std::string message = "navigation mesh: " + step + " failed";
    if (!ctx.firstError.empty()) message += " (" + ctx.firstError + ")";
    throw Error(message);
}

// A cache file:  "QNAV"  u32 format  u64 key  u32 polygons  f32 x 6 bounds  u32 size + Detour tile data  u64 FNV-1a
// The format goes up whenever the build's steps or its fixed parameters change, so that no older file matches.
constexpr uint32_t kCacheFormat = 1;
// 64 << 20 is 67,108,864 bytes, the size limit ReadCache hands to the file reader.
constexpr size_t kMaxCacheFile = size_t{64} << 20;

// What the mesh is made from: the file's name and the first thing it is checked against.
uint64_t CacheKey(std::span<const vec3> vertices, std::span<const int> indices, const NavMeshSettings& s) {
    std::string key;
    bytes::PutU32(key, kCacheFormat);
    bytes::PutU32(key, DT_NAVMESH_VERSION);
    // Hashed as raw bytes, which works because the settings are six floats with no padding
    // (asserted in Built::Of). A field that brought padding would make equal settings hash
    // differently.
    key.append(reinterpret_cast<const char*>(&s), sizeof s);
    // Each count goes in ahead of its array, so that bytes cannot shift between vertices and
    // indices and still give the same key.
    bytes::PutU64(key, vertices.size());
    key.append(reinterpret_cast<const char*>(vertices.data()), vertices.size_bytes());
    bytes::PutU64(key, indices.size());
    key.append(reinterpret_cast<const char*>(indices.data()), indices.size_bytes());
    return bytes::Fnv1a(key.data(), key.size());
}

std::filesystem::path CacheFile(const std::filesystem::path& folder, uint64_t key) {
    char name[40];
    // 8 characters, 16 zero-padded hex digits and 4 more make 28, plus the terminator, so 40 is
    // enough. Key 0x1a gives navmesh-000000000000001a.bin.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return folder / name;
}

}  // namespace

// What Recast and Detour made of one set of triangles: the tile's data and what the mesh says of it.
struct NavMesh::Built {
    std::vector<vec3> vertices;
    std::vector<int> indices;
    NavMeshSettings settings;
    std::vector<unsigned char> data;
    int polygonCount = 0;
    vec3 boundsMin{0.0f}, boundsMax{0.0f};

    // Compares the full contents, not a hash, so a match cannot be a collision. The sizes are
    // tested first because memcmp reads as many bytes as the arguments have. Being bitwise, it
    // takes 0.0 and -0.0 for different input, which costs at most a rebuild.
    bool Of(std::span<const vec3> v, std::span<const int> i, const NavMeshSettings& s) const {
        static_assert(sizeof(vec3) == 3 * sizeof(float) && sizeof(NavMeshSettings) == 6 * sizeof(float));
        return vertices.size() == v.size() && indices.size() == i.size() && std::memcmp(&settings, &s, sizeof s) == 0 &&
               std::memcmp(vertices.data(), v.data(), v.size_bytes()) == 0 &&
               std::memcmp(indices.data(), i.data(), i.size_bytes()) == 0;
    }
};

std::deque<NavMesh::Built>& NavMesh::Remembered() {
    static std::deque<Built> remembered;
    return remembered;
}

// The query points into the mesh, so it goes first. Both calls accept null, which lets Load throw
// halfway and leave the clean-up to this destructor.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::unique_ptr<NavMesh> NavMesh::Build(std::span<const vec3> vertices, std::span<const int> indices,
                                        const NavMeshSettings& s, const std::filesystem::path& cacheFolder) {
    if (vertices.empty() || indices.empty()) throw Error("navigation mesh: no triangles given");
    if (indices.size() % 3 != 0)
        throw Error("navigation mesh: index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    // Rasterise and Recast index the vertices without checking, so a bad index has to be caught
    // here.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            throw Error("navigation mesh: index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                        " is out of range (" + std::to_string(vertices.size()) + " vertices)");
    // The negated comparisons also turn away NaN, for which every comparison is false. Radius and
    // climb may be zero.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.agentMaxClimb < 0.0f)
        throw Error("navigation mesh: cell sizes and agent height must be positive");

    // The same triangles and settings always give the same mesh, and building it is most of what setting up
    // a match costs: a board built again (the next match on that stage) loads the data of last time, and
    // the first one in a run the data a run before kept on disk.
    constexpr size_t kRemembered = 8;
    // A hit does not move its entry, so the oldest built mesh is dropped first, however recently
    // it was used.
    std::deque<Built>& remembered = Remembered();
    for (const Built& b : remembered)
        if (b.Of(vertices, indices, s)) return Load(b);

    Built built;
    built.vertices.assign(vertices.begin(), vertices.end());
    built.indices.assign(indices.begin(), indices.end());
    built.settings = s;
    const uint64_t key = cacheFolder.empty() ? 0 : CacheKey(vertices, indices, s);
    const std::filesystem::path file = cacheFolder.empty() ? std::filesystem::path{} : CacheFile(cacheFolder, key);
    std::unique_ptr<NavMesh> nav;
    // ReadCache fills the record only when it returns true, so after a refusal it still holds just
    // the input.
    if (!file.empty() && ReadCache(file, key, built)) {
        try {
            // Data with a good checksum can still be turned down by Detour. The error then becomes
            // a warning, nav stays null, and the rebuild below overwrites the tile, polygon count
            // and bounds.
            nav = Load(built);
        } catch (const Error& e) {
            Log::Warn("navigation mesh cache " + file.string() + ": " + e.what() + "; built again");
        }
    }
    if (!nav) {
        Rasterise(built);
        // Loading comes before writing and remembering, so data Detour refuses is neither cached
        // on disk nor kept in memory.
        nav = Load(built);
        if (!file.empty()) WriteCache(file, key, built);
    }
    remembered.push_back(std::move(built));
    if (remembered.size() > kRemembered) remembered.pop_front();
    return nav;
}

// Meshes already handed out are not affected, since each holds its own copy of the tile.
void NavMesh::ForgetBuilt() { Remembered().clear(); }

// Recast and Detour from the triangles to the tile's data.
void NavMesh::Rasterise(Built& built) {
    // The results are stored in the record at the very end, so a step that throws leaves its tile,
    // count and bounds as they were.
    const std::vector<vec3>& vertices = built.vertices;
    const std::vector<int>& indices = built.indices;
    const NavMeshSettings& s = built.settings;
    const float* verts = &vertices[0].x;
    const int nverts = static_cast<int>(vertices.size());
    const int ntris = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts these in whole cells. Height and radius round up and climb rounds down, so the
    // mesh never promises more room than the agent has. With cells of 0.25, a height of 1.1 (4.4
    // cells) becomes 5, a radius of 0.6 (2.4) becomes 3 and a climb of 0.6 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = 0;  // long straight rims stay single edges
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells: separate patches under 64 cells are dropped, and regions under 400 are
    // merged into a neighbour where possible. At a cell size of 0.05 that is 0.16 and 1 square
    // units, so both limits grow with the cell size.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour refuses polygons with more corners than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Room above the surface for the agent's height.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The grid size is rounded to the nearest cell, so input narrower than half a cell along x or
    // z comes out as zero and ends here.
    if (cfg.width <= 0 || cfg.height <= 0) throw Error("navigation mesh: the triangles have no extent");

    BuildContext ctx;

    // Rasterize the walkable triangles. Whichever way a triangle winds, its slope decides.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    const float minNormalY = std::cos(s.agentMaxSlope * math::kDeg2Rad);
    for (int t = 0; t < ntris; ++t) {
        const vec3& a = vertices[static_cast<size_t>(indices[t * 3 + 0])];
        const vec3& b = vertices[static_cast<size_t>(indices[t * 3 + 1])];
        const vec3& c = vertices[static_cast<size_t>(indices[t * 3 + 2])];
        const vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length is twice the triangle's area, so slivers without a usable normal are skipped
        // before the division. At 45 degrees the limit is about 0.707. Steeper triangles keep the
        // null area but are still rasterized, so they block the space they fill.
        if (len > 1e-12f && std::abs(n.y) / len >= minNormalY) areas[static_cast<size_t>(t)] = RC_WALKABLE_AREA;
    }
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        Fail(ctx, "height field");
    if (!rcRasterizeTriangles(&ctx, verts, nverts, indices.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        Fail(ctx, "rasterization");

    // Filter spans an agent cannot stand on.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // The order matters: the filter before this one can make spans walkable again, and would undo
    // the ledge filter if it ran after it.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // Compact, keep the agent radius off the edges, and partition into regions.
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        Fail(ctx, "compact height field");
    // The compact field holds its own copy of the spans, so the large height field can go before
    // the next allocations.
    solid.reset();
    // Must come before the regions, which are grown from the cells still walkable. From here on an
    // agent's centre may stand anywhere on the mesh, right up to its rim.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) Fail(ctx, "erosion");
    // rcBuildRegions floods outwards by these distances and fails without them.
    if (!rcBuildDistanceField(&ctx, *chf)) Fail(ctx, "distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) Fail(ctx, "regions");

    // Trace the region outlines and turn them into convex polygons with height detail.
    RecastPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) Fail(ctx, "contours");
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) Fail(ctx, "polygon mesh");
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        Fail(ctx, "detail mesh");
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0)
        throw Error("navigation mesh: no walkable area is left once the agent radius is kept off the edges");
    // Detour's vertex indices are 16 bits wide, with 0xffff kept as the empty mark. Checking here
    // gives a clearer message than its plain refusal.
    if (pmesh->nverts >= 0xffff) throw Error("navigation mesh: too many vertices for one tile");
    // The default query filter passes a polygon only if it has at least one flag set, so one left
    // at 0 would be invisible to every query.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // Spans end on the cell above the surface; move the heights back down onto it.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    // Polygon heights are stored as cell counts above bmin, so lowering bmin lowers them all. The
    // detail vertices are absolute and were lowered above by the same amount; the two must stay in
    // step.
    params.bmin[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // Box searches walk this tree, and Search relies on its visiting order.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) throw Error("navigation mesh: Detour rejected the polygons");
    // The buffer belongs to Detour's allocator, so it is copied out and returned with dtFree.
    built.data.assign(data, data + dataSize);
    dtFree(data);
    built.polygonCount = pmesh->npolys;
    // The tile's bounds, not a tight box around the input: the bottom lies one cell lower and the
    // top includes the headroom for the agent.
    built.boundsMin = vec3(params.bmin[0], params.bmin[1], params.bmin[2]);
    built.boundsMax = vec3(params.bmax[0], params.bmax[1], params.bmax[2]);
}

// A missing file is the normal first run and stays silent; any other refusal logs a warning. In
// both cases the caller builds the mesh anew.
bool NavMesh::ReadCache(const std::filesystem::path& file, uint64_t key, Built& built) {
    std::string data, error;
    const files::ReadStatus status = files::ReadWhole(file, data, error, kMaxCacheFile);
    if (status == files::ReadStatus::Missing) return false;
    const auto refuse = [&](const std::string& why) {
        Log::Warn("navigation mesh cache " + file.string() + ": " + why + "; built again");
        return false;
    };
    if (status != files::ReadStatus::Ok) return refuse(error);
    constexpr size_t kSum = 8;
    // The size test also keeps the subtraction below from wrapping round on a very short file.
    if (data.size() < 4 + kSum || data.compare(0, 4, "QNAV") != 0) return refuse("not a navigation mesh file");
    const size_t body = data.size() - kSum;
    uint64_t sum = 0;
    bytes::Reader tail(data, body);
    // The sum covers everything before itself: in a file of 100 bytes, bytes 0 to 91 are hashed
    // and compared with the value stored at 92.
    if (!tail.U64(sum) || sum != bytes::Fnv1a(data.data(), body)) return refuse("checksum mismatch");
    bytes::Reader in(data, 4);
    uint32_t format = 0, polygons = 0;
    uint64_t storedKey = 0;
    std::array<float, 6> bounds{};
    std::string tile;
    if (!in.U32(format) || format != kCacheFormat) return refuse("format " + std::to_string(format));
    // The name carries the key as well, but a file that was copied or renamed is caught by the key
    // inside it.
    if (!in.U64(storedKey) || storedKey != key) return refuse("made from other triangles or settings");
    bool ok = in.U32(polygons);
    for (float& b : bounds) ok = ok && in.F32(b);
    // The tile must end exactly where the checksum begins, so surplus bytes are refused as well as
    // missing ones.
    ok = ok && in.Bytes(tile) && in.position() == body;
    if (!ok || polygons == 0 || tile.empty()) return refuse("fields out of place");
    built.data.assign(tile.begin(), tile.end());
    built.polygonCount = static_cast<int>(polygons);
    built.boundsMin = vec3(bounds[0], bounds[1], bounds[2]);
    built.boundsMax = vec3(bounds[3], bounds[4], bounds[5]);
    return true;
}

// Failures here are logged and not thrown, because the caller already has a working mesh.
void NavMesh::WriteCache(const std::filesystem::path& file, uint64_t key, const Built& built) {
    std::string out = "QNAV";
    bytes::PutU32(out, kCacheFormat);
    bytes::PutU64(out, key);
    bytes::PutU32(out, static_cast<uint32_t>(built.polygonCount));
    // Minimum first, then maximum, the order in which ReadCache takes the six floats back.
    for (const vec3& v : {built.boundsMin, built.boundsMax})
        for (int k = 0; k < 3; ++k) bytes::PutF32(out, v[k]);
    bytes::PutBytes(out, std::string(built.data.begin(), built.data.end()));
    // The hash is worked out before its own eight bytes are appended, so it covers just what
    // precedes it.
    bytes::PutU64(out, bytes::Fnv1a(out.data(), out.size()));
    // Written aside and renamed into place: runs side by side never read half a file.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path aside = file;
    // The process id keeps two runs from writing to the same temporary file. It sits beside the
    // target, so the rename stays within one folder.
    aside += ".tmp" + std::to_string(::getpid());
    files::Failure failure;
    if (!files::WriteDurable(aside, out, failure)) {
        Log::Warn("navigation mesh cache: " + failure.error);
        return;
    }
    std::filesystem::rename(aside, file, ec);
    if (ec) {
        Log::Warn("navigation mesh cache: cannot rename " + aside.string() + " to " + file.string() + ": " +
                  ec.message());
        std::filesystem::remove(aside, ec);
    }
}

std::unique_ptr<NavMesh> NavMesh::Load(const Built& built) {
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->_settings = built.settings;
    nav->_polygonCount = built.polygonCount;
    nav->_boundsMin = built.boundsMin;
    nav->_boundsMax = built.boundsMax;
    nav->_mesh = dtAllocNavMesh();
    const int dataSize = static_cast<int>(built.data.size());
    // Must come from dtAlloc: with DT_TILE_FREE_DATA the mesh releases it through dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(built.data.size(), DT_ALLOC_PERM));
    if (!nav->_mesh || !data) {
        dtFree(data);
        throw Error("navigation mesh: out of memory");
    }
    std::memcpy(data, built.data.data(), built.data.size());
    // The mesh owns and frees its copy.
    if (dtStatusFailed(nav->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // The mesh takes ownership only when init succeeds, so on failure the buffer is still ours
        // to free.
        dtFree(data);
        throw Error("navigation mesh: Detour could not load the mesh");
    }
    nav->_query = dtAllocNavMeshQuery();
    if (!nav->_query || dtStatusFailed(nav->_query->init(nav->_mesh, kMaxQueryNodes)))
        throw Error("navigation mesh: query set-up failed");
    nav->_filter = std::make_unique<dtQueryFilter>();
    return nav;
}

vec3 NavMesh::locateExtents() const {
    // With the default settings r is max(0.1, 0.05) * 2 = 0.2, and the box is (0.2, 0.3, 0.2).
    // Taking the cell size into account keeps the box useful for an agent of zero radius.
    const float r = std::max(_settings.agentRadius, _settings.cellSize) * 2.0f;
    return vec3(r, std::max(_settings.agentHeight, r), r);
}

unsigned int NavMesh::Locate(const vec3& point, const vec3& halfExtents, vec3& nearest) const {
    // The mesh never changes, so the same question has the same answer.
    const auto bits = [](const vec3& v) {
        // Bits rather than float comparison keep the match in line with the hash, and let a NaN
        // match itself.
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    const auto p = bits(point), e = bits(halfExtents);
    uint64_t h = 0;
    for (uint32_t b : {p[0], p[1], p[2], e[0], e[1], e[2]}) h = (h ^ b) * 0x9e3779b97f4a7c15ull;
    // Each question has a single slot, picked by the top byte of the hash, where the
    // multiplications mix best. A different question landing there replaces the old answer.
    Located& memo = _located[(h >> 56) % kLocated];
    if (memo.known && bits(memo.point) == p && bits(memo.extents) == e) {
        // Misses are remembered too, as ref 0, and leave nearest untouched just as a fresh miss
        // does.
        if (memo.ref) nearest = memo.nearest;
        return memo.ref;
    }
    vec3 found(0.0f);
    const unsigned int ref = Search(point, halfExtents, found);
    memo = Located{point, halfExtents, found, ref, true};
    if (ref) nearest = found;
    return ref;
}

unsigned int NavMesh::Search(const vec3& point, const vec3& halfExtents, vec3& nearest) const {
    // Detour takes the first polygon, in the order its tree meets them, that the point stands on within
    // climbing height. A thin column around the point (as tall as the box) meets every polygon the point
    // stands on or touches, in that same order: when the column finds one the point stands on, it is the
    // answer the whole box gives, at a small part of the cost.
    constexpr float kColumn = 1e-3f;
    // A box no wider than the column is searched directly, since the column would reach outside
    // it.
    if (halfExtents.x > kColumn && halfExtents.z > kColumn) {
        const vec3 column(kColumn, halfExtents.y, kColumn);
        dtPolyRef ref = 0;
        float out[3] = {point.x, point.y, point.z};
        bool over = false;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(_query->findNearestPoly(&point.x, &column.x, _filter.get(), &ref, out, &over)) && ref &&
            over && dtStatusSucceed(_mesh->getTileAndPolyByRef(ref, &tile, &poly)) &&
            !(std::abs(point.y - out[1]) - tile->header->walkableClimb > 0.0f)) {
            nearest = vec3(out[0], out[1], out[2]);
            return ref;
        }
    }
    dtPolyRef ref = 0;
    float out[3] = {point.x, point.y, point.z};
    // An empty box is not a failure for Detour: it reports success with a reference of 0, so both
    // are tested.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &halfExtents.x, _filter.get(), &ref, out)) || !ref) return 0;
    nearest = vec3(out[0], out[1], out[2]);
    return ref;
}

std::optional<vec3> NavMesh::SamplePosition(const vec3& point, float maxDistance) const {
    // Written this way round to refuse NaN along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    vec3 nearest;
    if (!Locate(point, vec3(maxDistance), nearest)) return std::nullopt;
    // The search covers a box, whose corners lie about 1.73 times maxDistance away, so points
    // beyond the sphere are dropped here.
    if (glm::length(nearest - point) > maxDistance) return std::nullopt;
    return nearest;
}

bool NavMesh::Raycast(const vec3& from, const vec3& to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    vec3 start;
    const dtPolyRef startRef = Locate(from, locateExtents(), start);
    if (!startRef) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    float t = 0.0f;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[kMaxPathPolys];
    int pathCount = 0;
    // Detour's ray runs in the xz plane and ignores height, so the start's height serves until the
    // true one is looked up below.
    vec3 end(to.x, start.y, to.z);
    if (dtStatusFailed(
            _query->raycast(startRef, &start.x, &end.x, _filter.get(), &t, normal, path, &pathCount, kMaxPathPolys))) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    // Detour gives the fraction of the way at which an edge was met, or a huge value when the end
    // was reached. For a walk from x = 0 to x = 10, t = 0.4 stops it at x = 4.
    hit.hit = t <= 1.0f;
    const vec3 stop = hit.hit ? start + (end - start) * t : end;
    // Put the end point on the surface of the polygon it lies in.
    float h = stop.y;
    // If the lookup fails, h keeps the start's height.
    if (pathCount > 0) _query->getPolyHeight(path[pathCount - 1], &stop.x, &h);
    hit.position = vec3(stop.x, h, stop.z);
    hit.normal = vec3(normal[0], normal[1], normal[2]);
    hit.distance = glm::length(hit.position - start);
    return hit.hit;
}

NavPathStatus NavMesh::CalculatePath(const vec3& from, const vec3& to, std::vector<vec3>& corners) const {
    corners.clear();
    vec3 start, end;
    const dtPolyRef startRef = Locate(from, locateExtents(), start);
    const dtPolyRef endRef = Locate(to, locateExtents(), end);
    if (!startRef || !endRef) return NavPathStatus::Invalid;

    dtPolyRef path[kMaxPathPolys];
    int pathCount = 0;
    const dtStatus status =
        _query->findPath(startRef, endRef, &start.x, &end.x, _filter.get(), path, &pathCount, kMaxPathPolys);
    if (dtStatusFailed(status) || pathCount == 0) return NavPathStatus::Invalid;
    // The path falls short when the goal cannot be reached or when the search or its buffer ran
    // out.
    bool partial = path[pathCount - 1] != endRef || (status & DT_PARTIAL_RESULT);
    // The end is pulled onto the last polygon reached, since the corner search below needs an end
    // point that belongs to its corridor.
    if (path[pathCount - 1] != endRef) _query->closestPointOnPoly(path[pathCount - 1], &to.x, &end.x, nullptr);

    float straight[kMaxPathPolys * 3];
    int straightCount = 0;
    // Pulls the corridor of polygons tight into corner points, three floats each. Until this
    // succeeds corners stays empty, so an Invalid result never carries points.
    if (dtStatusFailed(_query->findStraightPath(&start.x, &end.x, path, pathCount, straight, nullptr, nullptr,
                                                &straightCount, kMaxPathPolys)))
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i)
        corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace engine
