#pragma once
#include "control/InputController.h"

namespace Controller {

// The mouse controller: click on pieces and board, rectangle selection, camera drag and wheel zoom.
// Works in the after-frame step, once the frame's movement is done.
class PcInputController : public InputController {
public:
    // Pointer pixels from the window's edge that pan a focused full-screen window.
    static constexpr float EdgePanMargin = 6.0f;

    void LateUpdate() override;

private:
    // Shift + press: a rectangle from this press.
    void StartRectangle();
    // The right and middle buttons drag the board; a right click without a drag gives an order.
    void HandlePanButtons();
    // Arrow keys, WASD when that setting is on, and (full screen only) the window's edge.
    void KeyboardPan();
    // A right click: the selection is sent, as a click on an enemy or the board sends it.
    void RightClick();
    void HandleClickedMouse();
    void HandleMouseUp();
    engine::vec3 Pointer() const;

    int _panButton = -1;  // the button dragging the board, or -1
    engine::vec3 _panPress{0.0f};
    engine::vec3 _panWorld{0.0f};
    bool _panMoved = false;
};

}  // namespace Controller
