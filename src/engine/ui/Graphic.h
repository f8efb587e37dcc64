#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;

// Something drawn in a UI rectangle. With raycastTarget set it catches the pointer: the event system
// hit-tests it, and it blocks what lies beneath, board input included.
class Graphic : public Component {
public:
    vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The outermost canvas above it; null outside a canvas.
    Canvas* canvas() const;
    // Whether a screen pixel (origin at the bottom-left) falls in its rectangle, inside every RectMask2D
    // above it, with no CanvasGroup above letting the pointer through.
    virtual bool Raycast(const vec2& screen) const;
};

}  // namespace engine
