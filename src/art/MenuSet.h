#pragma once
#include <array>

#include "art/Shapes.h"

// The map selection's set pieces, in the same low-poly manner as the board.
namespace art {

// The looks of the three difficulties: easy, medium, hard.
struct DifficultyLook {
    vec4 face;    // the cylinder's side and the backdrop's near hills
    vec4 sky;     // the backdrop's sky
    vec4 far;     // the backdrop's far hills
    vec4 ground;  // the backdrop's ground
};
const DifficultyLook& Look(int difficulty);

// The three-sided difficulty cylinder: a triangular prism along its local z axis, `length` long, its side
// faces `radius` from the axis at the corners. Side d (0 easy, 1 medium, 2 hard) faces the local xy
// direction at `faceDegrees[d]` and carries d + 1 light pips. The +z end is its top.
MeshPtr DifficultyCylinder(float radius, float length, const std::array<float, 3>& faceDegrees);

// One wall of the backdrop: the inside of a wall `apothem` from the centre along +z, facing the centre,
// with sky, far and near hills and ground in the look's colours: ground from y = `bottom` up to the
// horizon, sky from there to `top`, and the third of the floor between the wall and the centre.
MeshPtr BackdropWall(const DifficultyLook& look, float apothem, float bottom, float horizon, float top, unsigned seed);

// The play button: a round dark socket with a raised top (its y from 0 to `height`) of `radius`.
MeshPtr PlayButtonBase(float radius, float height);
MeshPtr PlayButtonTop(float radius, float height, vec4 color);
// The play sign: a flat triangle pointing along +x, lying in the x-z plane.
MeshPtr PlaySign(float size);

}  // namespace art
