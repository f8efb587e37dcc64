/*
 * Answers rays, closest points and sphere overlaps against a triangle mesh, either as a surface or
 * as the solid convex hull of its vertices, and supplies the matching Bullet shape. The tree and
 * the hull are built unscaled on first need and kept in Geometry until SetMesh replaces it. Rays
 * are divided by the scale to meet that unscaled data, while distances to triangles are measured
 * after scaling the corners. RefreshShape separately makes the scaled shape that bulletShape hands
 * out.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Error.h"

namespace engine {
namespace {

btVector3 ToBullet(const vec3& v) { return btVector3(v.x, v.y, v.z); }
vec3 FromBullet(const btVector3& v) { return vec3(v.x(), v.y(), v.z()); }

// A zero scale axis flattens the mesh: it has no inside and rays cannot be mapped back through it.
bool Degenerate(const vec3& s) {
    // Code here divides by a scale only after this test has ruled out axes near zero.
    const vec3 a = glm::abs(s);
    return a.x < 1e-12f || a.y < 1e-12f || a.z < 1e-12f;
}

vec3 ClosestOnSegment(const vec3& p, const vec3& a, const vec3& b) {
    const vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // Coincident ends would divide by zero below.
    if (lengthSquared == 0.0f) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f);
}

float DistanceSquared(const vec3& a, const vec3& b) { return glm::dot(a - b, a - b); }

// By the triangle's Voronoi regions: vertices, then edges, then the face.
vec3 ClosestOnTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c) {
    // d1 to d6 are the offsets from each corner to p, measured along the two edges that leave a.
    // Their signs tell which region p is in, so the order of the returns matters: the face formula
    // holds only once the corners and edges are ruled out.
    const vec3 ab = b - a, ac = c - a;
    const vec3 ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    // va, vb and vc are the unnormalised weights of a, b and c. For a = (0,0,0), b = (1,0,0), c =
    // (0,1,0) and p = (0.25,0.25,1) they are 0.5, 0.25 and 0.25, so the face case returns
    // (0.25,0.25,0).
    const float vc = d1 * d4 - d3 * d2;
    const float vb = d5 * d2 - d1 * d6;
    const float va = d3 * d6 - d5 * d4;
    const float denominator = va + vb + vc;
    // d1 - d3 is the squared length of ab; requiring it above zero keeps an edge without length
    // from dividing by zero. The next two edge tests do the same.
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f && d1 - d3 > 0.0f) return a + ab * (d1 / (d1 - d3));
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f && d2 - d6 > 0.0f) return a + ac * (d2 / (d2 - d6));
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f && (d4 - d3) + (d5 - d6) > 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    if (denominator > 0.0f) return a + ab * (vb / denominator) + ac * (vc / denominator);
    // A triangle without area: its nearest edge.
    vec3 best = ClosestOnSegment(p, a, b);
    for (const vec3& q : {ClosestOnSegment(p, b, c), ClosestOnSegment(p, c, a)})
        if (DistanceSquared(p, q) < DistanceSquared(p, best)) best = q;
    return best;
}

// The part of a ray's reach [0, maxDistance] that lies in a box; false when none does.
bool ClipToBox(const vec3& o, const vec3& d, const vec3& lo, const vec3& hi, float maxDistance, float& t0, float& t1) {
    // Each axis narrows the interval to the stretch between its two box planes; an empty interval
    // at any point is a miss.
    t0 = 0.0f;
    t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes, the ray is between them for its whole length or not at
        // all, and a division would give no usable limits.
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        // A negative direction meets hi first, hence the swap. From -5 towards +1 with planes at
        // -1 and 1, the stretch is 4 to 6.
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Bullet takes the returned fraction as its new limit and reports only closer triangles after
// that, so the last report is the nearest. No flags are passed, so back faces count too.
struct NearestTriangle : btTriangleRaycastCallback {
    bool hit = false;
    btVector3 normal{0, 0, 1};
    NearestTriangle(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    btScalar reportHit(const btVector3& hitNormal, btScalar fraction, int, int) override {
        hit = true;
        normal = hitNormal;  // turned towards the ray's start
        return fraction;
    }
};

// Hands the tree's unscaled triangles on in scaled form. It holds fn by reference, so it must not
// outlive the function it was given.
struct TriangleVisitor : btTriangleCallback {
    const std::function<void(const vec3&, const vec3&, const vec3&)>& fn;
    vec3 scale;
    TriangleVisitor(const std::function<void(const vec3&, const vec3&, const vec3&)>& f, const vec3& s)
        : fn(f), scale(s) {}
    void processTriangle(btVector3* t, int, int) override {
        fn(FromBullet(t[0]) * scale, FromBullet(t[1]) * scale, FromBullet(t[2]) * scale);
    }
};

// The convex hull of some points: its corners, its faces as outward planes (n, d: n·x + d = 0) and as
// triangles over the corners.
struct Hull {
    std::vector<vec3> vertices;
    std::vector<vec4> planes;
    std::vector<std::array<int, 3>> triangles;
};

// Needs at least one point, since it takes the address of the first; Geometry::MakeHull returns
// early for an empty mesh.
Hull MakeHull(const std::vector<vec3>& points) {
    Hull h;
    btConvexHullShape hull(&points[0].x, static_cast<int>(points.size()), static_cast<int>(sizeof(vec3)));
    hull.setMargin(0.0f);
    if (hull.initializePolyhedralFeatures() && hull.getConvexPolyhedron()) {
        const btConvexPolyhedron& poly = *hull.getConvexPolyhedron();
        for (int i = 0; i < poly.m_vertices.size(); ++i) h.vertices.push_back(FromBullet(poly.m_vertices[i]));
        for (int f = 0; f < poly.m_faces.size(); ++f) {
            const btFace& face = poly.m_faces[f];
            h.planes.emplace_back(face.m_plane[0], face.m_plane[1], face.m_plane[2], face.m_plane[3]);
            // Fans each face out from its first corner: a face 0 1 2 3 becomes 0 1 2 and 0 2 3.
            for (int k = 2; k < face.m_indices.size(); ++k)
                h.triangles.push_back({face.m_indices[0], face.m_indices[k - 1], face.m_indices[k]});
        }
    }
    if (h.vertices.empty()) h.vertices = points;  // too few points for Bullet's hull
    return h;
}

// The same points always make the same hull, and the colliders cloned from one template (every outpost's
// pad) have the same points: the last few hulls made are kept, by their points bit for bit.
const Hull& HullOf(const std::vector<vec3>& points) {
    // The returned reference holds only until a later call adds or drops an entry, so callers must
    // copy from it at once, as Geometry::MakeHull does.
    constexpr size_t kKept = 8;
    static std::vector<std::pair<std::vector<vec3>, Hull>> kept;
    for (const auto& [from, hull] : kept)
        if (from.size() == points.size() && std::memcmp(from.data(), points.data(), points.size() * sizeof(vec3)) == 0)
            return hull;
    // Drops the entry that was added first, however recently it was used.
    if (kept.size() == kKept) kept.erase(kept.begin());
    kept.emplace_back(points, MakeHull(points));
    return kept.back().second;
}

}  // namespace

struct MeshCollider::Geometry {
    // Unscaled, from SetMesh: the triangles' bounds; made when first needed (a board is only ever a
    // surface, a capture pad only ever a hull), the triangles under a bounding volume tree and the convex
    // hull of the vertices as outward planes (n, d: n·x + d = 0) and triangles.
    const std::vector<vec3>* vertices = nullptr;
    // Both pointers lead to the collider's own vectors, which the tree reads in place.
    std::vector<uint32_t>* indices = nullptr;
    vec3 boundsMin{0.0f}, boundsMax{0.0f};
    bool treeMade = false, hullMade = false;
    // The tree keeps a pointer to this, so it is declared first and destroyed after the tree.
    std::unique_ptr<btTriangleIndexVertexArray> triangleData;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
    std::vector<vec3> hullVertices;
    std::vector<vec4> hullPlanes;
    std::vector<std::array<int, 3>> hullTriangles;
    uint64_t revision = 1;

    btBvhTriangleMeshShape* Tree() {
        if (treeMade) return tree.get();
        // Set even when there are no triangles, so the null result is remembered as well.
        treeMade = true;
        if (!indices->empty()) {
            // Bullet keeps these pointers and strides rather than copying the data, so the vectors
            // must not change while the tree is in use; SetMesh therefore starts a new Geometry.
            triangleData = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(indices->size() / 3), reinterpret_cast<int*>(indices->data()),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(vertices->size()),
                const_cast<float*>(&(*vertices)[0].x), static_cast<int>(sizeof(vec3)));
            tree = std::make_unique<btBvhTriangleMeshShape>(triangleData.get(), true);
        }
        return tree.get();
    }
    void MakeHull() {
        if (hullMade) return;
        hullMade = true;
        if (vertices->empty()) return;
        // Copied, because the shared cache may drop its entry later.
        const Hull& hull = HullOf(*vertices);
        hullVertices = hull.vertices;
        hullPlanes = hull.planes;
        hullTriangles = hull.triangles;
    }

    // What the world holds, made for one scale.
    btEmptyShape empty;
    // Wraps the tree above without owning it; being declared later, it is destroyed first.
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaledTree;
    std::unique_ptr<btConvexHullShape> scaledHull;
    btCollisionShape* shape = nullptr;
    uint64_t shapeRevision = 0;
    bool shapeConvex = false;
    vec3 shapeScale{0.0f};
};

MeshCollider::MeshCollider() : _geometry(std::make_unique<Geometry>()) {
    _geometry->vertices = &_vertices;
    _geometry->indices = &_indices;
}
// Defined here because the unique_ptr needs the complete Geometry to delete it.
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<vec3> vertices, std::vector<uint32_t> indices) {
    // Both checks come before any change, so a throw leaves the old mesh in place. Five indices
    // throw; six make two triangles.
    if (indices.size() % 3 != 0)
        throw Error("MeshCollider mesh: " + std::to_string(indices.size()) +
                    " indices is not a whole number of triangles");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw Error("MeshCollider mesh: index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                        ", past the " + std::to_string(vertices.size()) + " vertices");

    auto next = std::make_unique<Geometry>();
    // Counts on from the old geometry, so each mesh set on this collider has a higher revision
    // than the one before.
    next->revision = _geometry->revision + 1;
    next->vertices = &_vertices;
    next->indices = &_indices;
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _geometry = std::move(next);
    if (!_vertices.empty()) {
        _geometry->boundsMin = _geometry->boundsMax = _vertices[0];
        for (const vec3& v : _vertices) {
            _geometry->boundsMin = glm::min(_geometry->boundsMin, v);
            _geometry->boundsMax = glm::max(_geometry->boundsMax, v);
        }
    }
}

void MeshCollider::ForTrianglesNear(const vec3& lo, const vec3& hi, const vec3& s,
                                    const std::function<void(const vec3&, const vec3&, const vec3&)>& fn) const {
    Geometry& g = *_geometry;
    if (g.Tree() && !Degenerate(s)) {
        // The tree is unscaled, so the box is divided by the scale. A negative axis swaps its
        // ends: 2..4 at scale -2 becomes -1..-2, which the min and max below put back in order.
        const vec3 a = lo / s, b = hi / s;
        TriangleVisitor visitor(fn, s);
        g.tree->processAllTriangles(&visitor, ToBullet(glm::min(a, b)), ToBullet(glm::max(a, b)));
        return;
    }
    // Reached with a flattened scale, where the box cannot be mapped back: every triangle is
    // passed on, whatever the box. With no triangles the loop does nothing.
    for (size_t i = 0; i + 2 < _indices.size(); i += 3)
        fn(_vertices[_indices[i]] * s, _vertices[_indices[i + 1]] * s, _vertices[_indices[i + 2]] * s);
}

bool MeshCollider::RaycastShape(const vec3& o, const vec3& d, float maxDistance, const vec3& s, float& distance,
                                vec3& normal) const {
    Geometry& g = *_geometry;
    if (Degenerate(s)) return false;
    // Through the unscaled mesh: the same distances along the mapped ray, normals mapped back by 1/scale.
    const vec3 ou = o / s, du = d / s;
    if (convex) {
        g.MakeHull();
        // The hull is where all the half-spaces meet: the ray is inside from the last plane it
        // enters to the first it leaves.
        float enter = -Collider::kInfinity, exit = Collider::kInfinity;
        int plane = -1;
        for (size_t i = 0; i < g.hullPlanes.size(); ++i) {
            const vec3 n(g.hullPlanes[i]);
            const float along = glm::dot(n, du);
            const float height = glm::dot(n, ou) + g.hullPlanes[i].w;
            // Parallel to the plane: outside it the ray can never get in, and otherwise the plane
            // sets no limit.
            if (along == 0.0f) {
                if (height > 0.0f) return false;
                continue;
            }
            const float t = -height / along;
            if (along < 0.0f) {
                if (t > enter) {
                    enter = t;
                    plane = static_cast<int>(i);
                }
            } else {
                exit = std::min(exit, t);
            }
        }
        // A negative entry means that the ray starts inside or has the hull behind it. plane stays
        // -1 when no plane faces the ray, which includes a hull without planes.
        if (plane < 0 || enter > exit || enter < 0.0f || enter > maxDistance) return false;
        distance = enter;
        // Dividing by the scale keeps the normal square to the stretched face, and turns it the
        // right way for mirrored axes.
        normal = glm::normalize(vec3(g.hullPlanes[static_cast<size_t>(plane)]) / s);
        return true;
    }
    if (!g.Tree()) return false;
    // Gives a flat mesh's box some thickness and keeps rounding from cutting off triangles on its
    // boundary; it grows with the size of the mesh.
    const vec3 margin(1e-4f * (1.0f + glm::length(g.boundsMax - g.boundsMin)));
    float t0, t1;
    // Besides rejecting misses early, the clipping makes the segment finite, which Bullet's from
    // and to need when maxDistance is infinite.
    if (!ClipToBox(ou, du, g.boundsMin - margin, g.boundsMax + margin, maxDistance, t0, t1)) return false;
    const btVector3 from = ToBullet(ou + du * t0), to = ToBullet(ou + du * t1);
    NearestTriangle nearest(from, to);
    g.tree->performRaycast(&nearest, from, to);
    if (!nearest.hit) return false;
    // The fraction runs along the clipped segment: with t0 = 4, t1 = 6 and a fraction of 0.25, the
    // distance is 4.5.
    const float t = t0 + nearest.m_hitFraction * (t1 - t0);
    if (t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(FromBullet(nearest.normal) / s);
    return true;
}

vec3 MeshCollider::ClosestPointShape(const vec3& p, const vec3& s) const {
    Geometry& g = *_geometry;
    if (convex) {
        g.MakeHull();
        if (g.hullVertices.empty()) return p;
        if (!Degenerate(s) && !g.hullPlanes.empty()) {
            // The planes are unscaled, so the point is brought to them. A point on a face counts
            // as inside and comes back unchanged, which ClosestPointPose detects by exact
            // comparison.
            const vec3 pu = p / s;
            bool inside = true;
            for (const vec4& plane : g.hullPlanes) inside = inside && glm::dot(vec3(plane), pu) + plane.w <= 0.0f;
            if (inside) return p;
        }
        // Starting from the corners gives an answer even for a hull that has no triangles; the
        // faces can then only improve on it.
        vec3 best = g.hullVertices[0] * s;
        for (const vec3& v : g.hullVertices)
            if (DistanceSquared(p, v * s) < DistanceSquared(p, best)) best = v * s;
        for (const auto& t : g.hullTriangles) {
            const vec3 q = ClosestOnTriangle(p, g.hullVertices[static_cast<size_t>(t[0])] * s,
                                             g.hullVertices[static_cast<size_t>(t[1])] * s,
                                             g.hullVertices[static_cast<size_t>(t[2])] * s);
            if (DistanceSquared(p, q) < DistanceSquared(p, best)) best = q;
        }
        return best;
    }
    if (_indices.empty()) return p;
    // The nearest vertex bounds the search; the tree gives the triangles within that reach.
    float reach = Collider::kInfinity;
    for (const vec3& v : _vertices) reach = std::min(reach, DistanceSquared(p, v * s));
    reach = std::sqrt(reach);
    // Slightly more than the reach, so that rounding does not lose a triangle at the very edge of
    // the box: a reach of 3 gives 3.0004.
    const vec3 pad(reach + 1e-4f * (1.0f + reach));
    vec3 best = p;
    float bestDistance = Collider::kInfinity;
    ForTrianglesNear(p - pad, p + pad, s, [&](const vec3& a, const vec3& b, const vec3& c) {
        const vec3 q = ClosestOnTriangle(p, a, b, c);
        if (const float dd = DistanceSquared(p, q); dd < bestDistance) {
            bestDistance = dd;
            best = q;
        }
    });
    // A squared distance can underflow to zero while the computed point still differs from p;
    // returning p keeps the caller's exact comparison true.
    if (bestDistance == 0.0f) return p;
    return best;
}

bool MeshCollider::OverlapsSphereShape(const vec3& c, float radius, const vec3& s) const {
    // The solid hull goes through ClosestPointShape, where a centre inside is at distance zero and
    // so overlaps.
    if (convex) return Collider::OverlapsSphereShape(c, radius, s);
    // For a surface only the triangles count: a sphere enclosed by a closed mesh without touching
    // it does not overlap. After a first hit the remaining triangles are still visited, but no
    // longer measured.
    bool overlaps = false;
    const vec3 pad(radius + 1e-4f * (1.0f + radius));
    ForTrianglesNear(c - pad, c + pad, s, [&](const vec3& a, const vec3& b, const vec3& t) {
        overlaps = overlaps || DistanceSquared(c, ClosestOnTriangle(c, a, b, t)) <= radius * radius;
    });
    return overlaps;
}

bool MeshCollider::RefreshShape(const vec3& s) {
    Geometry& g = *_geometry;
    // convex is a public field that can change without notice, so it is compared here along with
    // the mesh revision and the scale.
    if (g.shape && g.shapeRevision == g.revision && g.shapeConvex == convex && g.shapeScale == s) return false;
    g.scaledTree.reset();
    g.scaledHull.reset();
    // Stands unless a branch below replaces it, so the shape is never null after a refresh, even
    // without a mesh or with a flattened surface.
    g.shape = &g.empty;
    if (convex) g.MakeHull();
    if (convex && !g.hullVertices.empty()) {
        std::vector<vec3> points;
        points.reserve(g.hullVertices.size());
        for (const vec3& v : g.hullVertices) points.push_back(v * s);
        // Bullet copies the points into the shape, so the local vector may go away afterwards.
        g.scaledHull = std::make_unique<btConvexHullShape>(&points[0].x, static_cast<int>(points.size()),
                                                           static_cast<int>(sizeof(vec3)));
        // Bullet's default margin would pad the hull beyond its real faces.
        g.scaledHull->setMargin(0.0f);
        g.shape = g.scaledHull.get();
    } else if (!convex && g.Tree() && !Degenerate(s)) {
        // Only a scaling wrapper around the shared tree, so a change of scale does not rebuild the
        // tree.
        g.scaledTree = std::make_unique<btScaledBvhTriangleMeshShape>(g.tree.get(), ToBullet(s));
        g.shape = g.scaledTree.get();
    }
    g.shapeRevision = g.revision;
    g.shapeConvex = convex;
    g.shapeScale = s;
    return true;
}

// Null until the first RefreshShape after construction or SetMesh; the pointer remains owned by
// the geometry and a later refresh may replace it.
btCollisionShape* MeshCollider::bulletShape() const { return _geometry->shape; }

}  // namespace engine
