#include "art/AllianceMarks.h"

#include <cmath>

namespace art {
namespace {

// Corners at `radius`, the first at `startDegrees` from +x towards +y, counter-clockwise.
std::vector<vec2> Corners(int n, float radius, float startDegrees, vec2 stretch = vec2(1.0f)) {
    std::vector<vec2> out;
    for (int k = 0; k < n; ++k) {
        const float a = engine::math::kDeg2Rad * startDegrees + 2.0f * engine::math::kPi * k / n;
        out.push_back(vec2(std::cos(a), std::sin(a)) * radius * stretch);
    }
    return out;
}

std::vector<vec2> Box(float halfWidth, float halfHeight) {
    return {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
}

}  // namespace

const char* AllianceMarkName(int alliance) {
    static const char* const names[] = {"circle", "square", "triangle", "diamond", "cross", "star"};
    return alliance >= 0 && alliance < 6 ? names[alliance] : "";
}

std::vector<std::vector<vec2>> AllianceMark(int alliance, float r) {
    switch (alliance) {
        case 0:
            return {Corners(24, r, 0.0f)};
        case 1:
            return {Box(r * 0.72f, r * 0.72f)};
        case 2:
            return {Corners(3, r, 90.0f)};
        case 3:
            return {Corners(4, r, 90.0f, vec2(0.72f, 1.0f))};
        case 4:
            return {Box(r * 0.92f, r * 0.3f), Box(r * 0.3f, r * 0.92f)};
        case 5: {
            // A five-pointed star: the inner pentagon and a point on each of its sides.
            const auto outer = Corners(5, r, 90.0f);
            const auto inner = Corners(5, r * 0.42f, 90.0f + 36.0f);
            std::vector<std::vector<vec2>> parts{inner};
            for (int k = 0; k < 5; ++k) parts.push_back({inner[(k + 4) % 5], inner[k], outer[k]});
            return parts;
        }
        default:
            return {};
    }
}

MeshPtr AllianceMarkPlate(int alliance, float radius, float y0, float y1) {
    auto m = std::make_shared<engine::Mesh>();
    // The board's x-z plane: the far side (+z) is the top of the picture.
    for (const auto& part : AllianceMark(alliance, radius)) Append(*m, *Prism(part, y0, y1));
    m->name = std::string(AllianceMarkName(alliance)) + " mark";
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace art
