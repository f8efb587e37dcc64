/*
 * Builds a solid by joining neighbouring rings with side faces and closing the two ends. Loft
 * first brings the outline into one winding, since the outward direction of the side faces is
 * worked out from the corner order.
 */
#include "art/Loft.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

bool Closed(const LoftRing& r) { return std::abs(r.scale.x) < 1e-6f && std::abs(r.scale.y) < 1e-6f; }

}  // namespace

std::vector<vec2> ChamferedRect(vec2 half, float chamfer) {
    // With half (2, 1) and chamfer 0.25, c is 0.25 and the first corner is (2, 0.75).
    const float c = std::min(half.x, half.y) * chamfer;
    // Counter-clockwise seen from above: +x towards -z.
    return {{half.x, half.y - c},  {half.x, c - half.y},  {half.x - c, -half.y}, {c - half.x, -half.y},
            {-half.x, c - half.y}, {-half.x, half.y - c}, {c - half.x, half.y},  {half.x - c, half.y}};
}

MeshPtr Loft(const std::vector<vec2>& outline, const std::vector<LoftRing>& rings, vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "loft";
    // Too few corners or rings give an empty mesh, not a null pointer.
    if (outline.size() < 3 || rings.size() < 2) return m;
    // The side faces are wound for the order in which RegularPolygon lists corners; take either order.
    std::vector<vec2> polygon = outline;
    float area = 0.0f;
    for (size_t k = 0; k < polygon.size(); ++k) {
        const vec2 a = polygon[k], b = polygon[(k + 1) % polygon.size()];
        // Sums twice the signed area; only its sign matters, and a positive one means the order
        // must be reversed.
        area += a.x * b.y - b.x * a.y;
    }
    if (area > 0.0f) std::reverse(polygon.begin(), polygon.end());
    const size_t n = polygon.size();
    auto at = [&](const LoftRing& r, size_t k) {
        const vec2 p = polygon[k % n] * r.scale + r.offset;
        return vec3(p.x, r.y, p.y);
    };
    // Only the first and last ring decide the direction; equal heights count as upward.
    const float up = rings.back().y >= rings.front().y ? 1.0f : -1.0f;
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const LoftRing& a = rings[i];
        const LoftRing& b = rings[i + 1];
        if (Closed(a) && Closed(b)) continue;
        for (size_t k = 0; k < n; ++k) {
            std::vector<vec3> quad;
            // A closed ring has all its corners in one place, so its side is a triangle instead of
            // a quad.
            if (Closed(a))
                quad = {at(a, 0), at(b, k + 1), at(b, k)};
            else if (Closed(b))
                quad = {at(a, k), at(a, k + 1), at(b, 0)};
            else
                quad = {at(a, k), at(a, k + 1), at(b, k + 1), at(b, k)};
            vec3 wound(0.0f);
            for (size_t j = 1; j + 1 < quad.size(); ++j) wound += glm::cross(quad[j] - quad[0], quad[j + 1] - quad[0]);
            // Rings that run down flip the cross product, and up flips it back, so the direction
            // still points outward.
            Face(*m, quad, color, wound * up);
        }
    }
    auto cap = [&](const LoftRing& r, float sign) {
        if (Closed(r)) return;
        std::vector<vec3> corners;
        for (size_t k = 0; k < n; ++k) corners.push_back(at(r, k));
        Face(*m, corners, color, vec3(0.0f, sign, 0.0f));
    };
    cap(rings.front(), -up);
    cap(rings.back(), up);
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace art
