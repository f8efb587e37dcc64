#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace Controller {

// An infinite plane: the points p with dot(normal, p) + distance = 0.
struct Plane {
    engine::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const engine::vec3& inNormal, float d) : normal(glm::normalize(inNormal)), distance(d) {}
    Plane(const engine::vec3& inNormal, const engine::vec3& inPoint)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

    // Whether the ray meets the plane ahead of its origin; `enter` is the distance along it. A ray parallel
    // to the plane never meets it (enter 0); one that meets it behind its origin gives a negative enter.
    bool Raycast(const engine::Ray& ray, float& enter) const {
        const float along = glm::dot(ray.direction, normal);
        const float toPlane = -glm::dot(ray.origin, normal) - distance;
        if (std::abs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace Controller
