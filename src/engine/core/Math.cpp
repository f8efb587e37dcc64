/*
 * Rotation, angle and easing helpers on top of glm, in degrees at the interface and radians
 * inside. Euler and ToEuler share one rotation order and must change together; RotateTowards and
 * SignedAngle build on the unsigned Angle functions.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

quat Euler(float x, float y, float z) {
    const quat qx = glm::angleAxis(x * kDeg2Rad, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(y * kDeg2Rad, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(z * kDeg2Rad, vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

static float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative can round up to exactly 360, which
    // the next line turns into 0.
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

vec3 ToEuler(const quat& q) {
    // R = Ry * Rx * Rz; read the angles off the matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.999999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        // With x at 90 degrees either way, cos(x) vanishes and the usual atan2 arguments with it;
        // taking z as 0 leaves yaw readable from the first column.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return vec3(Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg));
}

quat LookRotation(const vec3& forward, const vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = forward / len;
    vec3 r = glm::cross(up, f);
    // When `up` is parallel to the direction their cross product vanishes, so an axis well away
    // from f stands in.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.z) < 0.9f ? vec3(0, 0, 1) : vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const quat& a, const quat& b) {
    // q and -q are the same rotation, hence the absolute value; the dot product gives the cosine
    // of half the angle.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

quat RotateTowards(const quat& from, const quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Angle reports 0 below about 0.16 degrees, so the last bit of a turn snaps to the target.
    if (angle == 0.0f) return to;
    // At 90 degrees apart and a limit of 30, t is 1/3.
    const float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

float Angle(const vec3& a, const vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const vec3& from, const vec3& to, const vec3& axis) {
    const float unsigned_ = Angle(from, to);
    // Opposite directions have no cross product and so give +180.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsigned_ * sign;
}

vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistance) {
    const vec3 d = target - current;
    const float len = glm::length(d);
    // The zero test prevents a division by zero when maxDistance is negative.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The caller keeps `velocity` between calls, as each step reads and updates it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    return target + (change + temp) * e;
}

}  // namespace engine::math
