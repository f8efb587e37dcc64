#pragma once
#include "art/Shapes.h"

// The outposts' look, shared by every outpost.
namespace art {

// A small tower on a stone step, with battlements, a door facing -z and a pennant on a pole: about
// 0.32 across and 0.5 high with the flag, the walls inside a cylinder of radius 0.16 and height 0.32.
// Worn with the owner's outpost material (the darker shade of its colour); the pennant's shade brings
// back the owner's full colour.
MeshPtr OutpostTower();

// The capture pad: a paved disc of `radius` with a raised rim, flat on the board.
MeshPtr OutpostPad(float radius);

// The mark at an ordered destination: a clean ring with a dot at its centre.
MeshPtr MoveMark();

}  // namespace art
