#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// World frame: x right, y up, z forward (left-handed like the game's camera); angles in degrees.
namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Euler angles applied z, then x, then y.
quat Euler(float x, float y, float z);
inline quat Euler(const vec3& e) { return Euler(e.x, e.y, e.z); }
// The inverse of Euler, each angle in [0, 360).
vec3 ToEuler(const quat& q);
// A rotation whose forward (+z) is the given direction and whose up is as near `up` as it can be.
quat LookRotation(const vec3& forward, const vec3& up = vec3(0, 1, 0));
// Turns `from` towards `to` by at most maxDegrees.
quat RotateTowards(const quat& from, const quat& to, float maxDegrees);
// The angle between two rotations in degrees.
float Angle(const quat& a, const quat& b);
// The angle between two directions in degrees.
float Angle(const vec3& a, const vec3& b);
// The signed angle from `from` to `to` around `axis`, in (-180, 180].
float SignedAngle(const vec3& from, const vec3& to, const vec3& axis);
vec3 MoveTowards(const vec3& current, const vec3& target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// Framerate-independent damping towards a target, as a critically damped spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace math
}  // namespace engine
