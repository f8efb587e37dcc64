#pragma once
#include "engine/core/Component.h"

namespace engine {

// Lines up the active children of its rectangle, in hierarchy order, left to right (or top to bottom),
// `spacing` apart inside `padding`, each keeping its own size; with fitContent the rectangle grows or
// shrinks along that axis to hold them (a scrolling list's content). The children's anchors and pivot
// go to the top-left corner. The canvas lays it out with the rest of its tree, before every hit test
// and every paint.
class LayoutGroup : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Axis axis = Axis::Horizontal;
    float spacing = 0.0f;
    float padding = 0.0f;
    bool fitContent = true;

    void Arrange();
};

}  // namespace engine
