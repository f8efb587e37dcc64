#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

// Lattice and sector maths shared by the board layouts. Plain functions, so that they can be checked
// without a scene.
namespace PlayScene::BoardLayout {

// A lattice cell (i, j).
struct Cell {
    int32_t i = 0;
    int32_t j = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// An angular sector in degrees, both ends included.
struct Sector {
    float low;
    float high;
};

// The angle in degrees between (1, 0, 0) and the horizontal part of v: 0 to 180, negative when z > 0,
// 0 for the zero vector, +180 on the negative x axis.
float HorizontalAngle(const engine::vec3& v);

// The same angle taken in 0..360 (a negative angle has 360 added), for tables that run that way.
float Angle360(float angle);

// Whether the angle lies in [low, high].
bool InSector(float angle, const Sector& sector);

// The sector the n-th outpost (counted from 0) must lie in: n mod the table size.
const Sector& SectorForIndex(std::span<const Sector> table, size_t placed);

// The integer nearest to x, halves going to the even integer.
int32_t Nearest(float x);

// A lattice index drawn from a uniform value r in [0, 1]: nearest(r * span - span / 2).
int32_t DrawIndex(float r, int32_t span);

// Where the board test looks down from: p pushed `outward` further from the centre, lifted by `lift`.
// The zero point tests straight above the centre.
engine::vec3 OutwardTestPoint(const engine::vec3& p, float outward = 0.1f, float lift = 5.0f);

// Whether p is more than `clearance` away from every base.
bool ClearOfBases(const engine::vec3& p, std::span<const engine::vec3> bases, float clearance = 0.01f);

// Whether p lies within `radius` of the centre (the around-centre variant).
bool WithinRadius(const engine::vec3& p, float radius = 3.0f);

}  // namespace PlayScene::BoardLayout
