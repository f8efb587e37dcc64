#pragma once
#include "engine/core/Component.h"

namespace engine {

// Stacks the active children of its rectangle from the top down in child order, each across the full
// width less the padding, at its own height, with `spacing` between them; and sizes its own rectangle to
// hold them all (a scrolling list's content). Moving a child in the order moves it in the stack.
// Lays out after each frame's Updates and routines; Layout() applies a change at once.
class VerticalLayoutGroup : public Component {
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;

    void Layout();
    void LateUpdate() override { Layout(); }
};

}  // namespace engine
