#include "control/PcInputController.h"

#include "control/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MapPosition.h"
#include "match/Piece.h"

namespace Controller {

engine::vec3 PcInputController::Pointer() const { return engine::vec3(PointerPosition(), 0.0f); }

bool PcInputController::IsPointerOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(engine::PointerEventData::kMouse);
}

void PcInputController::LateUpdate() {
    // The HUD takes the pointer, wheel included, except while the board is being dragged.
    if (IsPointerOverUI() && mode != MoveCamMode) return;
    if (engine::Input::GetMouseButtonDown(0)) HandleMouseDown();
    if (engine::Input::GetMouseButton(0)) HandleClickedMouse();
    if (engine::Input::GetMouseButtonUp(0)) HandleMouseUp();
    if (CameraController* rig = Rig()) rig->ZoomCamera(engine::Input::mouseScrollDelta());
}

void PcInputController::HandleMouseDown() {
    // Pressing again where the last press was, without moving, starts a rectangle from there.
    if (Equal(Pointer(), orgMousePos)) {
        mode = DrawSelectionRectangleMode;
        return;
    }
    orgMousePos = Pointer();
    CameraController* rig = Rig();
    orgWorldPos = rig ? rig->MouseWorldPosition() : engine::vec3(0.0f);
    mode = SimpleClickMode;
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
        if (Equal(Pointer(), orgMousePos)) Click();
    } else if (mode == DrawSelectionRectangleMode) {
        RectangleSelection();
        mode = SimpleClickMode;
    } else if (mode == MoveCamMode) {
        if (CameraController* rig = Rig()) rig->released = true;
    }
}

void PcInputController::Click() {
    PlayScene::GameManager* gm = Gm();
    PlayScene::AllianceGroup* group = PlayerGroup();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    if (!cam || !group) return;

    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(PointerPosition()), hit)) {
        DeselectAllPieces();
        return;
    }
    engine::GameObject* object = hit.gameObject();
    if (PlayScene::Piece* piece = object->GetComponent<PlayScene::Piece>()) {
        if (object->layer == gm->GetPlayerLayer()) {
            // An own piece becomes the whole selection, whatever the setting.
            group->DeselectAll();
            piece->SwitchToSelected();
            if (DeselectButtonOffered()) EnableDeselectButton();
            return;
        }
        if (group->Contains(piece)) return;
        for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetAttackEvent(piece);
    } else if (object->layer == gm->GetGameBoardLayer() || object->layer == gm->GetOutpostLayer()) {
        // An outpost is ordered to as a plain board point.
        for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetMoveEvent(PlayScene::MapPosition(hit.point));
    } else {
        return;
    }
    if (!DeselectButtonOffered()) DeselectAllPieces();
}

void PcInputController::RectangleSelection() {
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!group) return;
    const engine::Rect rect = RectFromDragPoints(PointerPosition(), engine::vec2(orgMousePos));
    // Adds to the selection; nothing is deselected.
    for (PlayScene::Piece* piece : group->GetAllPieces()) {
        if (!piece || !IsInside(*piece, rect)) continue;
        piece->SwitchToSelected();
        if (DeselectButtonOffered()) EnableDeselectButton();
    }
}

}  // namespace Controller
