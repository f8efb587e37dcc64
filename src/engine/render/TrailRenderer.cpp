/*
 * Records where the object has been as timed points, ages them out in LateUpdate and bounds those
 * left. Expiry runs first and the self-destruct test last, so a trail still emitting regains a
 * point and keeps its object.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

void TrailRenderer::AddPosition(const vec3& p) {
    _points.push_back({p, Time::time()});
    // Stays set after Clear, so autodestruct can tell an emptied trail from one not yet started.
    _hadPoints = true;
}

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Points are in time order: the old ones leave from the front.
    size_t expired = 0;
    while (expired < _points.size() && now - _points[expired].time > time) ++expired;
    _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(expired));

    if (emitting) {
        const vec3 p = transform().position();
        if (_points.empty() || glm::length(p - _points.back().position) >= minVertexDistance) AddPosition(p);
    }
    if (autodestruct && _hadPoints && _points.empty()) scene().Destroy(&gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (_points.empty()) return Bounds(transform().position(), vec3(0.0f));
    Bounds b(_points.front().position, vec3(0.0f));
    for (const Point& p : _points) b.Encapsulate(p.position);
    const float half = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    // Widths of 1 and 0 with multiplier 1 add 0.5 on each side.
    b.extents += vec3(half);
    return b;
}

}  // namespace engine
