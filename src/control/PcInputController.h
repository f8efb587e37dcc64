#pragma once
#include "control/InputController.h"

namespace Controller {

// The mouse controller: click on pieces and board, rectangle selection, camera drag and wheel zoom.
// Works in the after-frame step, once the frame's movement is done.
class PcInputController : public InputController {
public:
    void LateUpdate() override;

private:
    void HandleMouseDown();
    void HandleClickedMouse();
    void HandleMouseUp();
    // A press and release on one pixel: select, order an attack or a move, or clear.
    void Click();
    void RectangleSelection();
    engine::vec3 Pointer() const;
    static bool IsPointerOverUI();
};

}  // namespace Controller
