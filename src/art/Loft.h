#pragma once
#include <vector>

#include "art/Shapes.h"

namespace art {

// One cross-section of a loft: the base polygon scaled in x and z, moved in x and z, at height y.
struct LoftRing {
    float y = 0.0f;
    vec2 scale{1.0f};
    vec2 offset{0.0f};
};

// A flat-shaded solid swept through rings of one convex polygon (x-z plane, counter-clockwise from
// above): tapers, domes, cones and bent tips. Both ends are capped; a ring scaled to zero closes to a
// point. Rings may run up or down.
MeshPtr Loft(const std::vector<vec2>& polygon, const std::vector<LoftRing>& rings, vec4 color = vec4(1.0f));

// A rectangle of half-size `half` with its corners cut by `chamfer` (a fraction of the shorter side):
// the low-poly "rounded box" cross-section.
std::vector<vec2> ChamferedRect(vec2 half, float chamfer);

}  // namespace art
