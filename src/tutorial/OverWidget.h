#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace Tutorial {

// Keeps its rectangle exactly over a widget of another canvas, whatever that widget's parents and the
// window's shape: so that a tutorial panel can lay a button over the one control it lets through, or an
// arrow beside it. Its parent fills its canvas; both canvases scale alike.
class OverWidget : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;

    void Place();
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
};

}  // namespace Tutorial
