#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

// Low-poly building blocks: flat-shaded solids with per-face normals.
namespace art {

using engine::vec2;
using engine::vec3;
using engine::vec4;
using MeshPtr = std::shared_ptr<engine::Mesh>;

// Appends one flat face: a convex polygon fanned from its first corner, wound so that its normal points
// along `outward`, in one colour; a sliver with no area is dropped.
void Face(engine::Mesh& m, std::vector<vec3> corners, vec4 color, vec3 outward);

// A box centred on the origin.
MeshPtr Box(vec3 size, vec4 color = vec4(1.0f));
// An upright prism over a convex polygon in the x-z plane (counter-clockwise seen from above), from y0 to y1.
MeshPtr Prism(const std::vector<vec2>& polygon, float y0, float y1, vec4 color = vec4(1.0f));
// A regular polygon of `sides` corners at `radius`, the first corner at `startDegrees` (angle from +x towards -z).
std::vector<vec2> RegularPolygon(int sides, float radius, float startDegrees = 0.0f);
// An upright cylinder with `sides` faces from y0 to y1.
MeshPtr Cylinder(float radius, float y0, float y1, int sides, vec4 color = vec4(1.0f));
// A y-axis capsule: `height` includes both caps, centred on the origin.
MeshPtr Capsule(float radius, float height, int sides = 10, int rings = 3, vec4 color = vec4(1.0f));
// A flat ring in the x-z plane at height y.
MeshPtr Ring(float innerRadius, float outerRadius, float y, int sides, vec4 color = vec4(1.0f));
// Appends `part` to `into`, moved by `offset`, turned by `rotation` and scaled by `scale`.
void Append(engine::Mesh& into, const engine::Mesh& part, vec3 offset = vec3(0.0f),
            engine::quat rotation = engine::quat(1, 0, 0, 0), vec3 scale = vec3(1.0f));

}  // namespace art
