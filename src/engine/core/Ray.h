#pragma once
#include "engine/core/Math.h"

namespace engine {

// A half-line: camera picking builds them, physics casts them.
struct Ray {
    vec3 origin{0.0f};
    vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(const vec3& o, const vec3& d) : origin(o), direction(glm::normalize(d)) {}

    vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
