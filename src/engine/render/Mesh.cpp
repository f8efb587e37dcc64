/*
 * Derives a mesh's bounds and normals from its arrays, checks that those arrays agree, and empties
 * them. Each method that alters the mesh ends by bumping the revision, while Validate only reads.
 * Code that edits the arrays directly has to call MarkChanged itself.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Error.h"

namespace engine {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds();
    } else {
        vec3 lo = positions[0], hi = positions[0];
        for (const vec3& p : positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bounds = Bounds::MinMax(lo, hi);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), vec3(0.0f));
    // The t + 2 test skips an incomplete last triangle, and the check below skips indices past the
    // vertices, so this can run on a mesh that Validate would refuse.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise front faces (left-handed frame): the cross product's length weights by area.
        const vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // Left unnormalised on purpose: a right triangle with legs of 2 adds a vector of length 4,
        // one with legs of 1 adds length 1.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices without a usable triangle, or whose normals cancel out, get straight up instead
        // of a division by nearly zero.
        n = len > 1e-12f ? n / len : vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

void Mesh::Validate() const {
    const size_t n = positions.size();
    // An empty array passes, because it means the mesh lacks that attribute.
    auto check = [&](size_t size, const char* field) {
        if (size != 0 && size != n)
            throw Error("mesh '" + name + "': " + field + " has " + std::to_string(size) + " entries for " +
                        std::to_string(n) + " vertices");
    };
    check(normals.size(), "normals");
    check(colors.size(), "colors");
    check(uvs.size(), "uvs");
    if (indices.size() % 3 != 0)
        throw Error("mesh '" + name + "': indices count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            throw Error("mesh '" + name + "': index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                        ", past the " + std::to_string(n) + " vertices");
}

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    bounds = Bounds();
    MarkChanged();
}

}  // namespace engine
