#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace Controller {

class CameraController;

// The minimap as a way round the board: a click or a drag on it moves the match camera over that board
// point, and the view's outline is drawn over it in the overlay pass. Sits on the minimap's widget.
class MinimapNavigation : public engine::Component, public engine::PointerHandler {
public:
    // Authored.
    engine::Ref<engine::Camera> minimapCam;  // the top-down camera whose picture the widget shows
    engine::Ref<CameraController> rig;
    engine::vec4 outlineColor{1.0f, 1.0f, 1.0f, 0.85f};
    float outlineWidth = 1.5f;  // overlay pixels

    // The board point under a pointer pixel (origin at the bottom-left) on the minimap.
    engine::vec3 BoardPoint(const engine::vec2& pointer);
    // The view's outline on the minimap in overlay pixels (origin at the top-left).
    engine::Rect ViewOutline();

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(engine::PointerEventData& e) override { MoveTo(e.position); }
    void OnDrag(engine::PointerEventData& e) override { MoveTo(e.position); }
    void OnGUI() override;

private:
    void MoveTo(const engine::vec2& pointer);
    // Whether something on a canvas above lies over the minimap's middle.
    bool Covered();
    // A board point as an overlay pixel on the minimap.
    engine::vec2 OverlayPixel(const engine::vec3& board);
};

}  // namespace Controller
