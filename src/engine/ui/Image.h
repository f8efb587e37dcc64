#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

// A sprite (or a plain colour without one) stretched over its rectangle. Filled images show only
// fillAmount of themselves, cut along fillMethod from fillOrigin.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::shared_ptr<Texture> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0 .. 1, clamped when drawn
    bool fillClockwise = true;
    // Keeps the sprite's aspect ratio inside the rectangle instead of stretching it.
    bool preserveAspect = false;
};

}  // namespace engine
