#include "mapgen/BoardLayout.h"

#include <cmath>

namespace PlayScene::BoardLayout {

float HorizontalAngle(const engine::vec3& v) {
    // atan2 of |z| keeps the negative x axis at +180 whatever the sign of a zero z.
    const double unsignedAngle = std::atan2(std::fabs(static_cast<double>(v.z)), static_cast<double>(v.x));
    const auto degrees = static_cast<float>(unsignedAngle * (180.0 / 3.14159265358979323846));
    return v.z > 0.0f ? -degrees : degrees;
}

float Angle360(float angle) { return angle < 0.0f ? angle + 360.0f : angle; }

bool InSector(float angle, const Sector& sector) { return angle >= sector.low && angle <= sector.high; }

const Sector& SectorForIndex(std::span<const Sector> table, size_t placed) { return table[placed % table.size()]; }

int32_t Nearest(float x) {
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return static_cast<int32_t>(std::nearbyint(x));
}

int32_t DrawIndex(float r, int32_t span) {
    return Nearest(r * static_cast<float>(span) - static_cast<float>(span) * 0.5f);
}

engine::vec3 OutwardTestPoint(const engine::vec3& p, float outward, float lift) {
    const float length = glm::length(p);
    const engine::vec3 direction = length > 1e-5f ? p / length : engine::vec3(0.0f);
    return direction * (length + outward) + engine::vec3(0.0f, lift, 0.0f);
}

bool ClearOfBases(const engine::vec3& p, std::span<const engine::vec3> bases, float clearance) {
    for (const engine::vec3& base : bases)
        if (!(glm::distance(base, p) > clearance)) return false;
    return true;
}

bool WithinRadius(const engine::vec3& p, float radius) { return glm::length(p) <= radius; }

}  // namespace PlayScene::BoardLayout
