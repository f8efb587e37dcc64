/*
 * Computes shapes, placements and sizes for drawing UI, as functions of their arguments with no
 * state kept. Fill shapes are point lists in a unit square with y up, while ScreenQuad and Align
 * give positions with y down. A radial fill is a fan of points: the centre, the start of the
 * sweep, the square's corners passed on the way, and the end.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where the ray from the centre at `degrees` (0 right, 90 up) leaves the unit square.
vec2 Edge(float degrees) {
    const float a = degrees * math::kDeg2Rad;
    const vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component stretches the ray until it meets a side: 0 degrees gives
    // (1, 0.5) and 45 gives (1, 1). A unit vector has no two zero components, so the divisor is
    // not zero.
    return vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

// std::fmod keeps the sign of its input, so -45 stays -45 and needs the added turn to become 315.
float Wrap360(float degrees) {
    const float w = std::fmod(degrees, 360.0f);
    return w < 0.0f ? w + 360.0f : w;
}

UiFan Box(float x0, float y0, float x1, float y1) {
    return {{vec2(x0, y0), vec2(x0, y1), vec2(x1, y1), vec2(x1, y0)}, true};
}

}  // namespace

UiQuad UiGeometry::ScreenQuad(const std::array<vec3, 4>& worldCorners, float screenHeight) {
    UiQuad q;
    for (size_t i = 0; i < 4; ++i) q.corners[i] = vec2(worldCorners[i].x, screenHeight - worldCorners[i].y);
    return q;
}

// Depends on TextAnchor listing rows of three from the top. LowerCenter is 7, so h is 0.5 and v is
// 1: a 40 by 20 text in a 200 by 100 area is offset by (80, 80). Text larger than the area gets a
// negative offset unless it is left or upper aligned.
vec2 UiGeometry::Align(const Rect& area, const vec2& size, TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    const float h = static_cast<float>(i % 3) * 0.5f;  // left, centre, right
    const float v = static_cast<float>(i / 3) * 0.5f;  // upper, middle, lower
    return vec2(area.x + (area.width - size.x) * h, area.y + (area.height - size.y) * v);
}

UiFan UiGeometry::Whole() { return Box(0.0f, 0.0f, 1.0f, 1.0f); }

UiFan UiGeometry::Fill(Image::FillMethod method, int origin, float amount, bool clockwise) {
    const float t = math::Clamp01(amount);
    if (t <= 0.0f) return {{}, true};
    if (t >= 1.0f) return Whole();
    switch (method) {
        case Image::FillMethod::Horizontal:
            return origin == 1 ? Box(1.0f - t, 0.0f, 1.0f, 1.0f) : Box(0.0f, 0.0f, t, 1.0f);
        case Image::FillMethod::Vertical:
            return origin == 1 ? Box(0.0f, 1.0f - t, 1.0f, 1.0f) : Box(0.0f, 0.0f, 1.0f, t);
        case Image::FillMethod::Radial360:
            break;
    }
    // Origins bottom, right, top, left; clockwise on screen is decreasing angle with y up.
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = t * 360.0f;
    const float sign = clockwise ? -1.0f : 1.0f;

    UiFan fan;
    // Past half a turn the fan has a reflex angle at the centre and is no longer convex.
    fan.convex = sweep <= 180.0f;
    fan.points.push_back(vec2(0.5f));
    fan.points.push_back(Edge(start));
    // The square's corners the sweep passes, in the order it passes them.
    std::vector<float> passed;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Distance from the start in the direction of travel. A clockwise quarter from the top
        // starts at 90 with a sweep of 90: corner 45 lies 45 along and is kept, corner 135 lies
        // 315 along and is not. The points are the centre, (0.5, 1), (1, 1) and (1, 0.5).
        const float along = Wrap360(sign * (corner - start));
        // Strict bounds leave out a corner that coincides with the start or end, which are added
        // separately.
        if (along > 0.0f && along < sweep) passed.push_back(along);
    }
    // Corners were tested by angle, not by travel; unsorted, the outline could cross itself.
    std::sort(passed.begin(), passed.end());
    for (float along : passed) fan.points.push_back(Edge(start + sign * along));
    fan.points.push_back(Edge(start + sign * sweep));
    return fan;
}

// The aspect is width over height, and the result is a centred part of the unit square. A 200 by
// 100 area with aspect 1 gives a width of 0.5 starting at 0.25; sizes or aspects of zero or less
// give the whole square.
Rect UiGeometry::PreserveAspect(const vec2& size, float aspect) {
    if (size.x <= 0.0f || size.y <= 0.0f || aspect <= 0.0f) return Rect(0.0f, 0.0f, 1.0f, 1.0f);
    const float own = size.x / size.y;
    if (own > aspect) {
        const float w = aspect / own;
        return Rect((1.0f - w) * 0.5f, 0.0f, w, 1.0f);
    }
    const float h = own / aspect;
    return Rect(0.0f, (1.0f - h) * 0.5f, 1.0f, h);
}

GlyphWeight UiGeometry::Weight(float dilation) {
    const float d = std::clamp(dilation, -1.0f, 1.0f);
    if (d < 0.0f) return {1.0f + d, 0.0f};
    return {1.0f, d};
}

float UiGeometry::OutlineRadius(float outlineWidth, float fontPixels) {
    if (outlineWidth <= 0.0f || fontPixels <= 0.0f) return 0.0f;
    // A full-width outline rings the glyph with about an eighth of its size; never thinner than a pixel.
    return std::max(1.0f, std::min(outlineWidth, 1.0f) * fontPixels * 0.125f);
}

std::array<vec2, 8> UiGeometry::OutlineOffsets(float radius) {
    std::array<vec2, 8> out{};
    for (size_t i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 45.0f * math::kDeg2Rad;
        out[i] = vec2(std::cos(a), std::sin(a)) * radius;
    }
    return out;
}

// Takes the smallest size that is large enough, else the largest there is, in a list of any order.
// From 16, 64 and 32, a request for 20 returns index 2 and one for 100 returns index 1; an empty
// list returns -1.
int UiGeometry::PickSize(const std::vector<float>& sizes, float pixels) {
    int best = -1;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sizes[i] >= pixels && (best < 0 || sizes[i] < sizes[static_cast<size_t>(best)])) best = static_cast<int>(i);
    }
    if (best >= 0) return best;
    for (size_t i = 0; i < sizes.size(); ++i)
        if (best < 0 || sizes[i] > sizes[static_cast<size_t>(best)]) best = static_cast<int>(i);
    return best;
}

}  // namespace engine
