/*
 * Builds the outpost meshes from simple solids in grey shades, leaving the hue to the material.
 * The builders append their parts to one mesh and end with Finish, which must come after the last
 * part so that the bounds cover them all. The public functions keep what they build, so callers
 * share one mesh and a change to it shows everywhere.
 */
#include "art/Outposts.h"

#include <cmath>
#include <map>

#include "art/Loft.h"

namespace art {
namespace {

vec4 Tint(float t) { return vec4(t, t, t, 1.0f); }

// The outpost materials are the alliance colours at 0.72: this shade undoes that.
constexpr float kFullColour = 1.0f / 0.72f;

// On the octagon of radius 1, s is directly the distance from the axis to a corner.
LoftRing R(float y, float s) { return {y, vec2(s), vec2(0.0f)}; }

MeshPtr Finish(MeshPtr m, const char* name) {
    m->name = name;
    m->RecalculateBounds();
    m->MarkChanged();
    return m;
}

MeshPtr MakeTower() {
    auto m = std::make_shared<engine::Mesh>();
    const auto octagon = RegularPolygon(8, 1.0f, 22.5f);  // flat faces to the front and back
    Append(*m, *Loft(octagon, {R(0.0f, 0.17f), R(0.045f, 0.17f)}, Tint(0.78f)));
    Append(*m, *Loft(octagon, {R(0.045f, 0.142f), R(0.25f, 0.126f)}, Tint(1.0f)));
    Append(*m, *Loft(octagon, {R(0.25f, 0.126f), R(0.262f, 0.15f), R(0.285f, 0.15f)}, Tint(0.9f)));
    // Battlements: a merlon over every other face.
    const float apothem = 0.15f * std::cos(engine::math::kPi / 8.0f) - 0.016f;
    for (int k = 0; k < 8; k += 2) {
        // The angles are 90, 180, 270 and 360 degrees; the yaw of 90 - a lays each merlon's long
        // side along its face.
        const float a = engine::math::kPi * (0.5f + 0.25f * static_cast<float>(k));
        const vec3 at(apothem * std::cos(a), 0.3f, apothem * std::sin(a));
        Append(*m, *Box(vec3(0.07f, 0.03f, 0.03f), Tint(0.9f)), at,
               engine::math::Euler(0.0f, -engine::math::kRad2Deg * a + 90.0f, 0.0f));
    }
    // The door and two arrow slits towards the camera's side, one slit on each flank.
    const float wall = 0.134f * std::cos(engine::math::kPi / 8.0f);
    Append(*m, *Box(vec3(0.058f, 0.085f, 0.012f), Tint(0.22f)), vec3(0.0f, 0.087f, -wall));
    // The shaft narrows with height, so the slits sit 0.002 further in than the door.
    Append(*m, *Box(vec3(0.014f, 0.04f, 0.012f), Tint(0.22f)), vec3(0.0f, 0.2f, -wall + 0.002f));
    for (float side : {-1.0f, 1.0f})
        Append(*m, *Box(vec3(0.012f, 0.04f, 0.014f), Tint(0.22f)), vec3(side * (wall - 0.002f), 0.18f, 0.0f));
    // The pennant flies to the right of its pole.
    Append(*m, *Cylinder(0.008f, 0.28f, 0.52f, 6, Tint(0.45f)), vec3(0.0f, 0.0f, 0.02f));
    const auto pennant = Loft({{0.045f, 0.005f}, {0.045f, -0.005f}, {-0.045f, -0.005f}, {-0.045f, 0.005f}},
                              {R(0.0f, 1.0f), R(0.14f, 0.0f)}, Tint(kFullColour));
    // The turn lays the loft's +y along +x: the tip ends at x = 0.144, and the base starts at
    // 0.004, within the pole's radius of 0.008, so no gap shows.
    Append(*m, *pennant, vec3(0.004f, 0.47f, 0.02f), engine::math::Euler(0.0f, 0.0f, -90.0f));
    return Finish(m, "outpost tower");
}

MeshPtr MakePad(float radius) {
    auto m = std::make_shared<engine::Mesh>();
    Append(*m, *Cylinder(radius, 0.0f, 0.004f, 24, Tint(1.42f)));
    // The rings lie at different heights above the disc so that the surfaces don't flicker. The
    // radius should stay above 0.1, where the inner ring's outer edge and the rim's inner edge
    // meet at 0.07.
    Append(*m, *Ring(radius - 0.03f, radius, 0.0055f, 24, Tint(1.0f)));
    Append(*m, *Ring(radius * 0.52f, radius * 0.52f + 0.018f, 0.0045f, 24, Tint(1.18f)));
    return Finish(m, "outpost pad");
}

}  // namespace

MeshPtr OutpostTower() {
    static const MeshPtr tower = MakeTower();
    return tower;
}

MeshPtr OutpostPad(float radius) {
    static std::map<float, MeshPtr> made;
    auto it = made.find(radius);
    // Radii are matched exactly, and each new one adds a mesh that is kept until the program ends.
    if (it == made.end()) it = made.emplace(radius, MakePad(radius)).first;
    return it->second;
}

MeshPtr MoveMark() {
    static const MeshPtr mark = [] {
        auto m = std::make_shared<engine::Mesh>();
        Append(*m, *Ring(0.074f, 0.1f, 0.01f, 32));
        Append(*m, *Cylinder(0.016f, 0.006f, 0.01f, 12));
        return Finish(m, "move mark");
    }();
    return mark;
}

}  // namespace art
