/*
 * Builds low-poly meshes out of flat faces. The solids and the ring work out corner positions and
 * hand each polygon to Face, which settles the winding, computes one normal and stores its own
 * copy of the corners, so neighbouring faces share no vertices and edges stay hard. Box and
 * Cylinder are Prisms over a particular outline. Face only grows the mesh arrays; Finish brings
 * bounds and the change mark up to date once a shape is complete, and Append does the same after
 * joining one mesh to another.
 */
#include "art/Shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr float kPi = engine::math::kPi;

MeshPtr Finish(MeshPtr m) {
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

}  // namespace

void Face(engine::Mesh& m, std::vector<vec3> corners, vec4 color, vec3 outward) {
    vec3 n(0.0f);
    // Adding the cross products of the fan's triangles gives a vector along the face normal, twice
    // as long as the polygon's area.
    for (size_t k = 1; k + 1 < corners.size(); ++k)
        n += glm::cross(corners[k] - corners[0], corners[k + 1] - corners[0]);
    // Compares a squared length, so faces under an area of about 5e-8 are dropped before normalize
    // could divide by zero. Fewer than three corners leave n at zero and end here too.
    if (glm::dot(n, n) < 1e-14f) return;
    // The order of the corners decides which side is the front, so corners and normal have to flip
    // together.
    if (glm::dot(n, outward) < 0.0f) {
        std::reverse(corners.begin(), corners.end());
        n = -n;
    }
    n = glm::normalize(n);
    // Taken before the corners are added, so the indices below point at this face's own vertices.
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (const vec3& c : corners) {
        m.positions.push_back(c);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    // Four corners give the triangles (0, 1, 2) and (0, 2, 3), each offset by base.
    for (uint32_t k = 1; k + 1 < corners.size(); ++k) {
        m.indices.push_back(base);
        m.indices.push_back(base + k);
        m.indices.push_back(base + k + 1);
    }
}

std::vector<vec2> RegularPolygon(int sides, float radius, float startDegrees) {
    std::vector<vec2> out;
    for (int k = 0; k < sides; ++k) {
        // Four sides at radius 1 from 0 degrees give (1, 0), (0, -1), (-1, 0), (0, 1), where the
        // second number is z.
        const float a = (startDegrees + 360.0f * static_cast<float>(k) / static_cast<float>(sides)) * kPi / 180.0f;
        // Angles run from +x towards -z, so that a polygon listed this way is counter-clockwise from above.
        out.emplace_back(radius * std::cos(a), -radius * std::sin(a));
    }
    return out;
}

MeshPtr Prism(const std::vector<vec2>& polygon, float y0, float y1, vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "prism";
    std::vector<vec3> top, bottom;
    vec2 centre(0.0f);
    for (const vec2& p : polygon) {
        top.emplace_back(p.x, y1, p.y);
        bottom.emplace_back(p.x, y0, p.y);
        centre += p / static_cast<float>(polygon.size());
    }
    Face(*m, top, color, vec3(0, 1, 0));
    // The underside and the walls are darkened to 0.7 and 0.85 of the colour, which sets them
    // apart from the top even without lighting; alpha is kept.
    Face(*m, bottom, color * vec4(0.7f, 0.7f, 0.7f, 1.0f), vec3(0, -1, 0));
    const size_t n = polygon.size();
    for (size_t k = 0; k < n; ++k) {
        // The modulo joins the last corner back to the first, closing the wall.
        const vec2 a = polygon[k], b = polygon[(k + 1) % n];
        // The mean of the corners lies inside a convex outline, so the way from it to an edge's
        // midpoint points out of that wall.
        const vec2 out = (a + b) * 0.5f - centre;
        Face(*m, {vec3(a.x, y0, a.y), vec3(a.x, y1, a.y), vec3(b.x, y1, b.y), vec3(b.x, y0, b.y)},
             color * vec4(0.85f, 0.85f, 0.85f, 1.0f), vec3(out.x, 0, out.y));
    }
    return Finish(m);
}

MeshPtr Box(vec3 size, vec4 color) {
    // Half extents: a size of (2, 1, 4) puts the corners at x = ±1 and z = ±2, with y from -0.5 to
    // 0.5.
    const vec3 h = size * 0.5f;
    std::vector<vec2> square{{h.x, -h.z}, {h.x, h.z}, {-h.x, h.z}, {-h.x, -h.z}};
    auto m = Prism(square, -h.y, h.y, color);
    m->name = "box";
    return m;
}

MeshPtr Cylinder(float radius, float y0, float y1, int sides, vec4 color) {
    auto m = Prism(RegularPolygon(sides, radius), y0, y1, color);
    m->name = "cylinder";
    return m;
}

MeshPtr Capsule(float radius, float height, int sides, int rings, vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "capsule";
    // Distance from the origin to each cap's centre. Height 2 with radius 0.5 gives 0.5, a
    // straight part 1 high; a height below two radii gives 0, and the result is a full sphere.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Latitude rows from the bottom pole to the top pole; the middle band is the straight part.
    std::vector<std::pair<float, float>> rows;  // (y, ring radius)
    // With 3 rings this half covers -90, -60, -30 and 0 degrees, and the next loop 0, 30, 60 and
    // 90. The equator appears in both, once at each end of the straight part; when half is 0 those
    // two rows coincide and Face drops the empty band.
    for (int r = 0; r <= rings; ++r) {
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        rows.emplace_back(-half + radius * std::sin(a), radius * std::cos(a));
    }
    for (int r = 0; r <= rings; ++r) {
        const float a = (kPi / 2) * static_cast<float>(r) / static_cast<float>(rings);
        rows.emplace_back(half + radius * std::sin(a), radius * std::cos(a));
    }
    auto at = [&](size_t row, int s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
        return vec3(rows[row].second * std::cos(a), rows[row].first, rows[row].second * std::sin(a));
    };
    for (size_t row = 0; row + 1 < rows.size(); ++row) {
        for (int s = 0; s < sides; ++s) {
            const vec3 a = at(row, s), b = at(row, s + 1), c = at(row + 1, s + 1), d = at(row + 1, s);
            std::vector<vec3> quad{a, d, c, b};
            // Degenerate quads at the poles become triangles.
            if (rows[row].second < 1e-5f)
                quad = {a, d, c};
            else if (rows[row + 1].second < 1e-5f)
                quad = {a, d, b};
            // Outward is measured from the centre of the nearer cap. On the straight band the
            // vertical part of this vector has no effect, since the normal there is horizontal.
            const vec3 centre = (a + c) * 0.5f;
            Face(*m, quad, color, centre - vec3(0, centre.y > 0 ? half : -half, 0));
        }
    }
    return Finish(m);
}

MeshPtr Ring(float innerRadius, float outerRadius, float y, int sides, vec4 color) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "ring";
    const auto inner = RegularPolygon(sides, innerRadius);
    const auto outer = RegularPolygon(sides, outerRadius);
    for (int k = 0; k < sides; ++k) {
        const int n = (k + 1) % sides;
        Face(*m,
             {vec3(inner[k].x, y, inner[k].y), vec3(outer[k].x, y, outer[k].y), vec3(outer[n].x, y, outer[n].y),
              vec3(inner[n].x, y, inner[n].y)},
             color, vec3(0, 1, 0));
    }
    return Finish(m);
}

void Append(engine::Mesh& into, const engine::Mesh& part, vec3 offset, engine::quat rotation, vec3 scale) {
    // Read before anything is added, so that part's indices can be shifted past the vertices
    // already present.
    const auto base = static_cast<uint32_t>(into.positions.size());
    for (size_t k = 0; k < part.positions.size(); ++k) {
        into.positions.push_back(rotation * (part.positions[k] * scale) + offset);
        // Dividing by the scale keeps normals perpendicular under uneven stretching, so no scale
        // component may be zero. With scale (2, 1, 1) the normal (1, 1, 0) turns into (0.5, 1, 0),
        // still at right angles to the slope (1, -1, 0), which has become (2, -1, 0).
        if (k < part.normals.size()) into.normals.push_back(glm::normalize(rotation * (part.normals[k] / scale)));
        if (k < part.colors.size()) into.colors.push_back(part.colors[k]);
    }
    for (uint32_t i : part.indices) into.indices.push_back(base + i);
    into.RecalculateBounds();
    into.MarkChanged();
}

}  // namespace art
