#pragma once
#include "engine/core/Math.h"

class btConvexHullShape;

namespace engine {

// A convex hull seen as an upright prism about its local y axis (a capture pad's 16-sided drum): the
// cylinder around it and, when it is a true prism, the cylinder inside it. Against a capsule these
// settle most pairs without GJK: apart when even the outer cylinder is out of reach, touching when the
// inner one is in reach. Only pairs within a hair of the reach are left to the exact test, so the answer
// is always the exact one.
struct UprightPrism {
    enum class Verdict { Apart, Touching, Unsure };

    float outer = 0.0f;  // no hull point lies further from the axis
    float inner = 0.0f;  // every point this close to the axis between the caps is inside; 0 when none is known
    float bottom = 0.0f, top = 0.0f;

    static UprightPrism Of(const btConvexHullShape& hull);

    // A segment (a capsule's core, in the hull's frame) against the hull: within `reach` of it or not.
    Verdict Test(const vec3& a, const vec3& b, float reach) const;
};

}  // namespace engine
