/*
 * Keeps a box as centre and half-size, derives its corners when asked, and rebuilds it through
 * MinMax whenever it grows.
 */
#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box: centre and half-size.
struct Bounds {
    vec3 center{0.0f};
    vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const vec3& c, const vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(const vec3& lo, const vec3& hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    vec3 size() const { return extents * 2.0f; }

    // A default box is the point at the origin, not an empty one, so growing from it pulls the
    // origin in; start from the first point or box instead.
    void Encapsulate(const vec3& p) { *this = MinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { *this = MinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Contains(const vec3& p) const {
        const vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // The box around this one carried through an affine matrix.
    Bounds Transformed(const mat4& m) const {
        const vec3 c = vec3(m * vec4(center, 1.0f));
        vec3 e(0.0f);
        // Absolute entries give the turned box's reach: extents (1, 1) turned 45 degrees in their
        // plane need about 1.41 on both axes.
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) e[row] += std::abs(m[col][row]) * extents[col];
        return Bounds(c, e * 2.0f);
    }
};

}  // namespace engine
