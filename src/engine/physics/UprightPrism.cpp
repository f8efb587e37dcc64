#include "engine/physics/UprightPrism.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Well above GJK's error, far below anything a piece does in a step.
constexpr float kSlack = 1e-3f;

float Cross(const vec2& o, const vec2& a, const vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of points in the plane, counter-clockwise (Andrew's monotone chain).
std::vector<vec2> Hull(std::vector<vec2> p) {
    std::sort(p.begin(), p.end(), [](const vec2& a, const vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0.0f) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i - 1]) <= 0.0f) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    return h;
}

}  // namespace

UprightPrism UprightPrism::Of(const btConvexHullShape& hull) {
    UprightPrism prism;
    const int n = hull.getNumPoints();
    if (n == 0) return prism;
    std::vector<vec3> points;
    for (int i = 0; i < n; ++i) {
        const btVector3 p = hull.getScaledPoint(i);
        points.emplace_back(p.x(), p.y(), p.z());
    }
    prism.bottom = prism.top = points[0].y;
    for (const vec3& p : points) {
        prism.bottom = std::min(prism.bottom, p.y);
        prism.top = std::max(prism.top, p.y);
        prism.outer = std::max(prism.outer, std::sqrt(p.x * p.x + p.z * p.z));
    }
    prism.outer *= 1.0f + 1e-6f;
    // With every point on one of the two caps, each cross-section between them blends the two caps'
    // sections, so a disc inside both caps is inside every section.
    const bool capped = std::all_of(points.begin(), points.end(),
                                    [&](const vec3& p) { return p.y == prism.bottom || p.y == prism.top; });
    if (!capped || prism.top <= prism.bottom) return prism;
    float inner = prism.outer;
    for (const float y : {prism.bottom, prism.top}) {
        std::vector<vec2> flat;
        for (const vec3& p : points)
            if (p.y == y) flat.emplace_back(p.x, p.z);
        const std::vector<vec2> section = Hull(std::move(flat));
        if (section.size() < 3) return prism;
        for (size_t i = 0; i < section.size(); ++i) {
            const vec2 a = section[i], b = section[(i + 1) % section.size()];
            // The axis's distance inside this side (counter-clockwise: inside is to the left).
            inner = std::min(inner, Cross(a, b, vec2(0.0f)) / glm::length(b - a));
        }
    }
    prism.inner = std::max(0.0f, inner * (1.0f - 1e-6f));
    return prism;
}

UprightPrism::Verdict UprightPrism::Test(const vec3& a, const vec3& b, float reach) const {
    // The segment's point nearest the axis, seen from above.
    const vec2 fa(a.x, a.z), d(b.x - a.x, b.z - a.z);
    const float dd = glm::dot(d, d);
    const float t = dd > 0.0f ? std::clamp(-glm::dot(fa, d) / dd, 0.0f, 1.0f) : 0.0f;
    const vec3 c = a + (b - a) * t;
    const float radial = std::sqrt(c.x * c.x + c.z * c.z);
    // No point of the segment comes nearer the outer cylinder than its nearest approach to the axis
    // allows, nor nearer than its heights allow.
    const float below = bottom - std::max(a.y, b.y), above = std::min(a.y, b.y) - top;
    const float apart = std::max(radial - outer, std::max(0.0f, std::max(below, above)));
    if (apart > reach + kSlack) return Verdict::Apart;
    if (inner > 0.0f) {
        const float off = std::max(0.0f, std::max(bottom - c.y, c.y - top));
        const float side = std::max(0.0f, radial - inner);
        if (std::sqrt(side * side + off * off) < reach - kSlack) return Verdict::Touching;
    }
    return Verdict::Unsure;
}

}  // namespace engine
