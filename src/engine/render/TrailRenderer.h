#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: while emitting, a point is added each time the object has moved
// minVertexDistance from the last one; points older than `time` seconds fall off the tail.
// Points are recorded in the after-frame step, after the frame's movement.
class TrailRenderer : public Renderer {
public:
    struct Point {
        vec3 position;
        float time;  // when it was added (Time::time())
    };

    float time = 5.0f;
    float startWidth = 1.0f;  // at the object
    float endWidth = 0.0f;    // at the tail
    float widthMultiplier = 1.0f;
    vec4 startColor{1.0f};
    vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Removes the object once its last point has aged out.
    bool autodestruct = false;

    const std::vector<Point>& points() const { return _points; }
    int positionCount() const { return static_cast<int>(_points.size()); }
    vec3 GetPosition(int index) const { return _points.at(static_cast<size_t>(index)).position; }
    void AddPosition(const vec3& p);
    void Clear() { _points.clear(); }
    // Width at a fraction of the trail's length, 0 at the object and 1 at the tail.
    float WidthAt(float fraction) const { return math::Lerp(startWidth, endWidth, fraction) * widthMultiplier; }

    Bounds bounds() const override;
    void LateUpdate() override;

private:
    std::vector<Point> _points;
    bool _hadPoints = false;
};

}  // namespace engine
