#include "control/BoardFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Controller {
namespace {

using engine::vec2;

float Cross(const vec2& a, const vec2& b) { return a.x * b.y - a.y * b.x; }

float SignedArea(const vec2* polygon, size_t n) {
    float twice = 0.0f;
    for (size_t i = 0; i < n; ++i) twice += Cross(polygon[i], polygon[(i + 1) % n]);
    return twice * 0.5f;
}

float SignedArea(const std::vector<vec2>& polygon) { return SignedArea(polygon.data(), polygon.size()); }

// One Sutherland-Hodgman step: the corners of `in` on the left of the edge from `a` along `edge`, into
// `out`, which has room for twice as many; returns how many.
size_t ClipEdge(const vec2* in, size_t n, const vec2& a, const vec2& edge, vec2* out) {
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        const vec2 p = in[i], q = in[(i + 1) % n];
        const float sp = Cross(edge, p - a), sq = Cross(edge, q - a);
        if (sp >= 0.0f) out[k++] = p;
        if ((sp >= 0.0f) != (sq >= 0.0f)) out[k++] = p + (q - p) * (sp / (sp - sq));
    }
    return k;
}

// The part of `subject` on the left of every edge of the counter-clockwise `clip`.
std::vector<vec2> ClipConvex(std::vector<vec2> subject, const std::vector<vec2>& clip) {
    std::vector<vec2> out;
    for (size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
        const vec2 a = clip[e], edge = clip[(e + 1) % clip.size()] - a;
        out.resize(2 * subject.size());
        out.resize(ClipEdge(subject.data(), subject.size(), a, edge, out.data()));
        subject.swap(out);
    }
    return subject;
}

// The area of `subject` inside the counter-clockwise quadrilateral `clip`, as SignedArea(ClipConvex(...))
// gives it, in buffers on the stack: the camera's framing asks this some ten thousand times as it starts.
float ClippedArea(const std::vector<vec2>& subject, const std::array<vec2, 4>& clip) {
    constexpr size_t kRoom = 256;
    if (subject.size() * 16 > kRoom) return SignedArea(ClipConvex(subject, {clip.begin(), clip.end()}));
    std::array<vec2, kRoom> one, two;
    std::copy(subject.begin(), subject.end(), one.begin());
    vec2* in = one.data();
    vec2* out = two.data();
    size_t n = subject.size();
    for (size_t e = 0; e < clip.size() && n > 0; ++e) {
        n = ClipEdge(in, n, clip[e], clip[(e + 1) % clip.size()] - clip[e], out);
        std::swap(in, out);
    }
    return SignedArea(in, n);
}

BoardFraming::Shape Scaled(const BoardFraming::Shape& shape, float k) {
    BoardFraming::Shape out;
    for (size_t i = 0; i < shape.size(); ++i) out[i] = shape[i] * k;
    return out;
}

// Golden-section search for the largest value of a function unimodal on [lo, hi].
template <class F>
float ArgMax(float lo, float hi, F f) {
    constexpr float kInverseGolden = 0.618034f;
    float a = hi - (hi - lo) * kInverseGolden, b = lo + (hi - lo) * kInverseGolden;
    float fa = f(a), fb = f(b);
    for (int i = 0; i < 32; ++i) {
        if (fa < fb) {
            lo = a;
            a = b;
            fa = fb;
            b = lo + (hi - lo) * kInverseGolden;
            fb = f(b);
        } else {
            hi = b;
            b = a;
            fb = fa;
            a = hi - (hi - lo) * kInverseGolden;
            fa = f(a);
        }
    }
    return (lo + hi) * 0.5f;
}

constexpr int kRegionDirections = 48;
constexpr float kSlack = 1e-4f;  // rounding room below the allowed share

}  // namespace

BoardFraming::BoardFraming(std::vector<vec2> outline, float beyond) : _outline(std::move(outline)), _beyond(beyond) {
    if (SignedArea(_outline) < 0.0f) std::reverse(_outline.begin(), _outline.end());
}

float BoardFraming::Share(const Shape& shape, const vec2& centre) const {
    Shape view = shape;
    for (vec2& p : view) p += centre;
    const float area = SignedArea(view.data(), view.size());
    if (area < 0.0f) std::reverse(view.begin(), view.end());
    if (std::abs(area) < 1e-12f) return 0.0f;
    return std::abs(ClippedArea(_outline, view)) / std::abs(area);
}

vec2 BoardFraming::BestCentre(const Shape& shape) const {
    vec2 lo(_outline.front()), hi(_outline.front()), centre(0.0f);
    for (const vec2& p : _outline) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        centre += p / static_cast<float>(_outline.size());
    }
    // The covered area's square root is concave in the view's place (the views over a convex board), so a
    // search along one axis at a time climbs to the top. Where many places cover as much (a view that
    // holds the whole board), the one nearest the board's middle wins.
    const vec2 middle = centre;
    auto score = [&](const vec2& c) { return Share(shape, c) - 1e-4f * glm::dot(c - middle, c - middle); };
    for (int round = 0; round < 3; ++round) {
        centre.x = ArgMax(lo.x, hi.x, [&](float x) { return score(vec2(x, centre.y)); });
        centre.y = ArgMax(lo.y, hi.y, [&](float y) { return score(vec2(centre.x, y)); });
    }
    return centre;
}

bool BoardFraming::Fits(const Shape& shape) const { return Share(shape, BestCentre(shape)) >= 1.0f - _beyond - kSlack; }

float BoardFraming::LargestFit(const Shape& unit, float lo, float hi) const {
    if (Fits(Scaled(unit, hi))) return hi;
    if (!Fits(Scaled(unit, lo))) return lo;
    for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) * 0.5f;
        (Fits(Scaled(unit, mid)) ? lo : hi) = mid;
    }
    return lo;
}

std::vector<vec2> BoardFraming::Region(const Shape& shape) const {
    const vec2 best = BestCentre(shape);
    const float need = 1.0f - _beyond - kSlack;
    if (Share(shape, best) < need) return {best};
    float reach = 0.0f;
    for (const vec2& p : _outline) reach = std::max(reach, glm::length(p - best));
    for (const vec2& p : shape) reach += glm::length(p);
    std::vector<vec2> region;
    for (int k = 0; k < kRegionDirections; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / kRegionDirections;
        const vec2 direction(std::cos(angle), std::sin(angle));
        // Along a ray from the best centre the share only falls, so the last good step is the edge.
        float good = 0.0f, bad = reach;
        for (int i = 0; i < 24; ++i) {
            const float mid = (good + bad) * 0.5f;
            (Share(shape, best + direction * mid) >= need ? good : bad) = mid;
        }
        region.push_back(best + direction * good);
    }
    return region;
}

std::vector<vec2> BoardFraming::Clip(const std::vector<vec2>& polygon, const std::vector<vec2>& convex) {
    if (SignedArea(convex) >= 0.0f) return ClipConvex(polygon, convex);
    return ClipConvex(polygon, std::vector<vec2>(convex.rbegin(), convex.rend()));
}

vec2 BoardFraming::Closest(const std::vector<vec2>& polygon, const vec2& p) {
    if (polygon.empty()) return p;
    bool inside = polygon.size() >= 3;
    for (size_t i = 0; i < polygon.size() && inside; ++i)
        inside = Cross(polygon[(i + 1) % polygon.size()] - polygon[i], p - polygon[i]) >= 0.0f;
    if (inside) return p;
    vec2 nearest = polygon.front();
    float nearestDistance = glm::length(p - nearest);
    for (size_t i = 0; i < polygon.size(); ++i) {
        const vec2 a = polygon[i], ab = polygon[(i + 1) % polygon.size()] - a;
        const float length2 = glm::dot(ab, ab);
        const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
        const vec2 q = a + ab * t;
        if (const float d = glm::length(p - q); d < nearestDistance) {
            nearest = q;
            nearestDistance = d;
        }
    }
    return nearest;
}

}  // namespace Controller
