#pragma once
#include <vector>

#include "art/Shapes.h"

// The shape that tells an alliance apart without its colour, by the alliance's number: Red a circle,
// Blue a square, Green a triangle, Yellow a diamond, Purple a cross, Turquoise a star. Drawn on the
// bases, the minimap markers, the health bars and the colour choice.
namespace art {

// "circle", "square", "triangle", "diamond", "cross", "star"; "" for Neutral.
const char* AllianceMarkName(int alliance);

// The mark as convex parts (their union is the shape) inside a circle of `radius` round the origin,
// x to the right and y up as it is seen; Neutral has none.
std::vector<std::vector<vec2>> AllianceMark(int alliance, float radius);

// The mark as a flat plate lying on the board, seen from the camera the right way up (y goes to +z),
// from height y0 to y1.
MeshPtr AllianceMarkPlate(int alliance, float radius, float y0, float y1);

}  // namespace art
