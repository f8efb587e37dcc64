#pragma once
#include "engine/core/Math.h"

namespace engine {

// One pointer's event as the event system hands it to a widget. Positions are screen pixels with the
// origin at the bottom-left.
struct PointerEventData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;  // the mouse, or a touch's finger id
    vec2 position{0.0f};
    vec2 delta{0.0f};          // since the previous frame
    vec2 pressPosition{0.0f};  // where the press began
    float scrollDelta = 0.0f;  // wheel, positive away from the user
    bool dragging = false;
};

}  // namespace engine
