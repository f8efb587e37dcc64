#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace scenes {

// Keeps a 3D object right behind a widget, whatever the window's shape: at `distance` in front of the
// camera, on the line through the widget's centre, facing the camera, and scaled so that one of its
// local units spans `canvasUnitsPerUnit` canvas units on screen.
class BehindWidget : public engine::Component {
public:
    engine::Ref<engine::RectTransform> widget;
    engine::Ref<engine::Camera> camera;
    float distance = 8.0f;
    float canvasUnitsPerUnit = 72.0f;

    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};

}  // namespace scenes
