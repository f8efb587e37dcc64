#include "control/PcInputController.h"

#include <SDL_keycode.h>

#include "control/CameraController.h"
#include "engine/core/Time.h"
#include "engine/platform/AppServices.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "progress/StaticInformation.h"

namespace Controller {

engine::vec3 PcInputController::Pointer() const { return engine::vec3(PointerPosition(), 0.0f); }

void PcInputController::LateUpdate() {
    // Nobody watches: no keys, pointer or wheel come, and the view is for the eye alone. The base's
    // LateUpdate tells the frame loop never to call again.
    if (engine::AppServices::unwatched()) return Component::LateUpdate();
    KeyboardPan();
    // The HUD takes the pointer, wheel included, except while the board is being dragged.
    if (IsMouseOverUI() && mode != MoveCamMode) return;
    using engine::Input;
    const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    if (Input::GetMouseButtonDown(0)) {
        if (shift)
            StartRectangle();
        else
            MousePress();
    }
    if (Input::GetMouseButton(0)) HandleClickedMouse();
    if (Input::GetMouseButtonUp(0)) HandleMouseUp();
    HandlePanButtons();
    if (CameraController* rig = Rig()) {
        if (Global::StaticInformation::ZoomTowardPointer())
            rig->ZoomCameraToward(Input::mouseScrollDelta(), PointerPosition());
        else
            rig->ZoomCamera(Input::mouseScrollDelta());
    }
}

void PcInputController::StartRectangle() {
    orgMousePos = Pointer();
    CameraController* rig = Rig();
    orgWorldPos = rig ? rig->MouseWorldPosition() : engine::vec3(0.0f);
    mode = DrawSelectionRectangleMode;
}

void PcInputController::HandlePanButtons() {
    using engine::Input;
    CameraController* rig = Rig();
    if (!rig) return;
    for (int button : {1, 2}) {
        if (Input::GetMouseButtonDown(button) && _panButton < 0) {
            _panButton = button;
            _panPress = Pointer();
            _panWorld = rig->MouseWorldPosition();
            _panMoved = false;
        }
        if (button != _panButton) continue;
        if (Input::GetMouseButton(button) && !Equal(Pointer(), _panPress)) _panMoved = true;
        if (Input::GetMouseButton(button) && _panMoved) {
            rig->MoveCamera(_panWorld - rig->MouseWorldPosition());
            rig->released = false;
            mode = MoveCamMode;
        }
        if (Input::GetMouseButtonUp(button)) {
            if (_panMoved)
                rig->released = true;
            else if (button == 1)
                RightClick();
            _panButton = -1;
        }
    }
}

void PcInputController::KeyboardPan() {
    using engine::Input;
    CameraController* rig = Rig();
    if (!rig) return;
    engine::vec2 direction(0.0f);
    // W, A, S and D pan only when the player asks for it: A selects all otherwise. A held Ctrl makes the
    // letters shortcuts (Ctrl+A), never a pan.
    const bool wasd = Global::StaticInformation::WasdPans() && !Input::GetKey(SDLK_LCTRL) && !Input::GetKey(SDLK_RCTRL);
    auto held = [wasd](int arrow, int letter) { return Input::GetKey(arrow) || (wasd && Input::GetKey(letter)); };
    if (held(SDLK_LEFT, SDLK_a)) direction.x -= 1.0f;
    if (held(SDLK_RIGHT, SDLK_d)) direction.x += 1.0f;
    if (held(SDLK_UP, SDLK_w)) direction.y += 1.0f;
    if (held(SDLK_DOWN, SDLK_s)) direction.y -= 1.0f;
    // The edge pans only a window that fills the screen and has the focus: a windowed game must let
    // the pointer leave it.
    if (engine::AppServices::focusedFullscreen()) {
        const engine::vec2 p = PointerPosition(), size = Input::screenSize();
        if (p.x <= EdgePanMargin) direction.x -= 1.0f;
        if (p.x >= size.x - 1.0f - EdgePanMargin) direction.x += 1.0f;
        if (p.y <= EdgePanMargin) direction.y -= 1.0f;
        if (p.y >= size.y - 1.0f - EdgePanMargin) direction.y += 1.0f;
    }
    if (direction == engine::vec2(0.0f)) return;
    rig->PanAlongScreen(glm::clamp(direction, -1.0f, 1.0f), engine::Time::deltaTime());
}

void PcInputController::RightClick() {
    PlayScene::GameManager* gm = Gm();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(PointerPosition()), hit)) return;
    OrderTo(*hit.gameObject(), hit.point);
}

void PcInputController::HandleClickedMouse() {
    if (mode != SimpleClickMode && mode != MoveCamMode) return;
    if (Equal(Pointer(), orgMousePos)) return;
    CameraController* rig = Rig();
    if (!rig) return;
    // The board point grabbed at the press stays under the pointer.
    rig->MoveCamera(orgWorldPos - rig->MouseWorldPosition());
    mode = MoveCamMode;
    rig->released = false;
}

void PcInputController::HandleMouseUp() {
    if (mode == SimpleClickMode) {
        if (Equal(Pointer(), orgMousePos)) MouseClick();
    } else if (mode == DrawSelectionRectangleMode) {
        MouseRectangleSelection();
        mode = SimpleClickMode;
    } else if (mode == MoveCamMode) {
        if (CameraController* rig = Rig()) rig->released = true;
    }
}

}  // namespace Controller
