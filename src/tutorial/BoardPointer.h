#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tutorial {

// Keeps a screen hint over a thing on the board (a piece, the outpost) as the camera glides: every
// after-frame step it moves its object to where the camera shows the target, lifted by `lift` in the world.
class BoardPointer : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Camera> camera;
    engine::vec3 lift{0.0f};

    void LateUpdate() override;
};

}  // namespace Tutorial
