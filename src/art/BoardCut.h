#pragma once
#include <vector>

#include "art/Shapes.h"

namespace art {

// The walkable top of a board, split between the board and its bases. Cells of a square grid are clipped
// to the board's convex outline; a cell that touches a base's disc belongs to that base, so the board's
// own surface has a hole under every base (outposts are never placed on a base).
struct BoardCut {
    MeshPtr board;               // the board's surface without the bases
    std::vector<MeshPtr> bases;  // one surface per base, in the order of the given centres, around its centre
    MeshPtr whole;               // the full outline, fanned: the walkable area for navigation
};

// `outline` is convex, in the x-z plane (x, z pairs); surfaces lie at height y = 0.
BoardCut CutBoard(const std::vector<vec2>& outline, const std::vector<vec3>& baseCentres, float baseRadius,
                  float cell = 0.25f);

}  // namespace art
