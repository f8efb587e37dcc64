#include "art/MenuSet.h"

#include <cmath>

#include "engine/core/Random.h"

namespace art {
namespace {

constexpr float kDeg = engine::math::kDeg2Rad;

vec2 Dir(float degrees) { return {std::cos(degrees * kDeg), std::sin(degrees * kDeg)}; }

MeshPtr Finish(MeshPtr m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace

const DifficultyLook& Look(int difficulty) {
    static const std::array<DifficultyLook, 3> looks{{
        {{0.45f, 0.68f, 0.42f, 1.0f},
         {0.66f, 0.84f, 0.86f, 1.0f},
         {0.55f, 0.74f, 0.62f, 1.0f},
         {0.52f, 0.70f, 0.44f, 1.0f}},
        {{0.86f, 0.66f, 0.30f, 1.0f},
         {0.96f, 0.84f, 0.62f, 1.0f},
         {0.88f, 0.70f, 0.46f, 1.0f},
         {0.80f, 0.62f, 0.36f, 1.0f}},
        {{0.68f, 0.22f, 0.22f, 1.0f},
         {0.36f, 0.18f, 0.24f, 1.0f},
         {0.28f, 0.13f, 0.18f, 1.0f},
         {0.30f, 0.16f, 0.16f, 1.0f}},
    }};
    return looks.at(static_cast<size_t>(difficulty < 0 ? 0 : difficulty > 2 ? 2 : difficulty));
}

MeshPtr DifficultyCylinder(float radius, float length, const std::array<float, 3>& faceDegrees) {
    auto m = std::make_shared<engine::Mesh>();
    const float z0 = -length * 0.5f, z1 = length * 0.5f;
    // The corners lie between the faces, each 60 degrees from the two faces beside it.
    std::array<vec2, 3> corners{};
    for (int d = 0; d < 3; ++d) corners[d] = Dir(faceDegrees[d] + 60.0f) * radius;
    const vec4 cap(0.93f, 0.91f, 0.86f, 1.0f), pip(0.98f, 0.97f, 0.94f, 1.0f);
    auto at = [](vec2 p, float z) { return vec3(p.x, p.y, z); };
    Face(*m, {at(corners[0], z1), at(corners[1], z1), at(corners[2], z1)}, cap, vec3(0, 0, 1));
    Face(*m, {at(corners[0], z0), at(corners[1], z0), at(corners[2], z0)}, cap * vec4(0.7f, 0.7f, 0.7f, 1.0f),
         vec3(0, 0, -1));
    const float apothem = radius * 0.5f;
    const float rim = length * 0.08f;
    for (int d = 0; d < 3; ++d) {
        const vec2 n = Dir(faceDegrees[d]);
        const vec2 a = Dir(faceDegrees[d] - 60.0f) * radius, b = Dir(faceDegrees[d] + 60.0f) * radius;
        const vec3 out(n.x, n.y, 0.0f);
        const vec4 face = Look(d).face;
        // A light band along the top edge, the coloured face below it.
        Face(*m, {at(a, z1), at(b, z1), at(b, z1 - rim), at(a, z1 - rim)}, cap, out);
        Face(*m, {at(a, z1 - rim), at(b, z1 - rim), at(b, z0), at(a, z0)}, face, out);
        // d + 1 pips, side by side across the face, just proud of it.
        const vec2 u(-n.y, n.x);
        const float s = radius * 0.13f, gap = radius * 0.36f;
        const vec2 centre = n * (apothem + 0.01f);
        const float zc = (z0 + z1 - rim) * 0.5f;
        for (int k = 0; k <= d; ++k) {
            const vec2 c = centre + u * (gap * (static_cast<float>(k) - static_cast<float>(d) * 0.5f));
            const vec2 l = c - u * s, r = c + u * s;
            Face(*m, {at(l, zc - s), at(r, zc - s), at(r, zc + s), at(l, zc + s)}, pip, out);
        }
    }
    return Finish(m, "difficulty cylinder");
}

MeshPtr BackdropWall(const DifficultyLook& look, float apothem, float bottom, float horizon, float top, unsigned seed) {
    auto m = std::make_shared<engine::Mesh>();
    const float half = apothem * std::sqrt(3.0f);  // half the side of the triangle the walls make
    const vec3 in(0.0f, 0.0f, -1.0f);
    auto quad = [&](float x0, float x1, float y0, float y1, float z, vec4 c) {
        Face(*m, {vec3(x0, y0, z), vec3(x1, y0, z), vec3(x1, y1, z), vec3(x0, y1, z)}, c, in);
    };
    // Sky in two bands, lighter towards the horizon.
    quad(-half, half, horizon, top, apothem, look.sky);
    quad(-half, half, horizon, horizon + (top - horizon) * 0.35f, apothem - 0.05f,
         glm::mix(look.sky, vec4(1.0f), 0.18f));
    quad(-half, half, bottom, horizon, apothem - 0.1f, look.ground);
    // The third of the floor in front of the wall, from the centre to the wall's two ends.
    Face(*m, {vec3(0.0f, bottom, 0.0f), vec3(-half, bottom, apothem), vec3(half, bottom, apothem)}, look.ground,
         vec3(0, 1, 0));
    // Two rows of hills: the far ones low and wide, the near ones taller, in the look's colours. Their
    // shapes come from a fixed seed so that the set looks the same on every visit.
    engine::RandomSource random(seed);
    auto row = [&](float z, float minHeight, float maxHeight, float width, vec4 c) {
        for (float x = -half; x < half; x += width * random.Range(0.45f, 0.8f)) {
            const float w = width * random.Range(0.7f, 1.2f), h = random.Range(minHeight, maxHeight);
            const float peak = x + w * random.Range(0.35f, 0.65f);
            Face(*m,
                 {vec3(x - w * 0.5f, horizon - 0.5f, z), vec3(x + w * 0.5f, horizon - 0.5f, z),
                  vec3(peak, horizon + h, z)},
                 c, in);
        }
    };
    const float span = top - horizon;
    row(apothem - 0.2f, span * 0.1f, span * 0.2f, apothem * 0.7f, look.far);
    row(apothem - 0.3f, span * 0.04f, span * 0.12f, apothem * 0.45f, look.face);
    return Finish(m, "backdrop wall");
}

MeshPtr PlayButtonBase(float radius, float height) {
    auto m = Prism(RegularPolygon(16, radius * 1.12f), 0.0f, height * 0.45f, vec4(0.25f, 0.26f, 0.30f, 1.0f));
    return Finish(m, "play button socket");
}

MeshPtr PlayButtonTop(float radius, float height, vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    Append(*m, *Prism(RegularPolygon(16, radius), height * 0.45f, height * 0.85f, color));
    Append(*m,
           *Prism(RegularPolygon(16, radius * 0.9f), height * 0.85f, height, color * vec4(1.08f, 1.08f, 1.08f, 1.0f)));
    return Finish(m, "play button top");
}

MeshPtr PlaySign(float size) {
    auto m = std::make_shared<engine::Mesh>();
    const float h = size * 0.5f;
    Face(*m, {vec3(-h * 0.8f, 0.0f, -h), vec3(h, 0.0f, 0.0f), vec3(-h * 0.8f, 0.0f, h)}, vec4(1.0f), vec3(0, 1, 0));
    return Finish(m, "play sign");
}

}  // namespace art
