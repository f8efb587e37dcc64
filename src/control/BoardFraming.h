#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace Controller {

// How a view lies over a convex board, all on the board plane in (x, z): the share of the view that shows
// the board, and where a view of a given shape may stand so that at most `beyond` of it shows what lies
// past the board's edge. A view's shape is its outline's four corners relative to its centre.
class BoardFraming {
public:
    using Shape = std::array<engine::vec2, 4>;

    BoardFraming() = default;
    BoardFraming(std::vector<engine::vec2> outline, float beyond);

    bool empty() const { return _outline.size() < 3; }
    float beyond() const { return _beyond; }
    const std::vector<engine::vec2>& outline() const { return _outline; }

    // The share of the view of this shape around `centre` that lies over the board, 0 to 1.
    float Share(const Shape& shape, const engine::vec2& centre) const;
    // The centre at which a view of this shape shows the most board.
    engine::vec2 BestCentre(const Shape& shape) const;
    // Whether a view of this shape can stand somewhere with at most `beyond` of it past the edge.
    bool Fits(const Shape& shape) const;
    // The largest factor in [lo, hi] by which the shape may grow and still fit; lo when none fits.
    float LargestFit(const Shape& unit, float lo, float hi) const;
    // The centres a view of this shape may take: a convex polygon inside the true region, around the best
    // centre (that point alone when the view does not fit anywhere).
    std::vector<engine::vec2> Region(const Shape& shape) const;

    // The part of a polygon inside a convex one (either winding).
    static std::vector<engine::vec2> Clip(const std::vector<engine::vec2>& polygon,
                                          const std::vector<engine::vec2>& convex);
    // The point of a convex polygon nearest to p (p itself when inside).
    static engine::vec2 Closest(const std::vector<engine::vec2>& polygon, const engine::vec2& p);

private:
    std::vector<engine::vec2> _outline;  // counter-clockwise
    float _beyond = 0.25f;
};

}  // namespace Controller
