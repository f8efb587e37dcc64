/*
 * Turns touches into selections, orders and camera moves. LateUpdate sorts each frame by finger
 * count: two fingers zoom and pan, while one finger goes through DispatchTouch to the press, hold
 * and release handlers. These share `mode`: a press sets it, a hold may turn it into dragging or
 * trail drawing, and the release acts on what it has become. World positions remembered from the
 * press and from the last handled frame tell the handlers how far the finger has moved.
 */
#include "control/AndroidInput.h"

#include "control/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/EventSystem.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MapPosition.h"
#include "match/Piece.h"

namespace Controller {
namespace {

// Exact on purpose: zero marks a stored position as not set, and a tolerance would also swallow
// real positions near the origin.
bool IsZeroExactly(const engine::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool IsZeroExactly(const engine::vec2& v) { return v.x == 0.0f && v.y == 0.0f; }

}  // namespace

engine::vec3 AndroidInput::TouchWorld(int num) const {
    CameraController* rig = Rig();
    return rig ? rig->TouchWorldPosition(num) : engine::vec3(0.0f);
}

void AndroidInput::SetReleased(bool value) const {
    if (CameraController* rig = Rig()) rig->released = value;
}

engine::vec3 AndroidInput::TouchDeltaWorldPosition() const {
    // With no earlier position to compare against, the finger counts as not having moved.
    if (IsZeroExactly(_firstTouchWorldPrevPos)) return engine::vec3(0.0f);
    return TouchWorld(0) - _firstTouchWorldPrevPos;
}

engine::vec2 AndroidInput::PointerPosition() const {
    return engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : _lastTouchPosition;
}

// Without an event system or a touch the answer is false, which leaves the touch to the board.
bool AndroidInput::IsPointerOverUIObject() {
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events || engine::Input::touchCount() == 0) return false;
    return !events->RaycastAll(engine::Input::GetTouch(0).position).empty();
}

void AndroidInput::LateUpdate() {
    const int touches = engine::Input::touchCount();
    if (touches > 0) _lastTouchPosition = engine::Input::GetTouch(0).position;

    // Exactly two: three or more fingers reach neither branch, and only the clock below advances.
    if (touches == 2) {
        // A finger lifted in this mode does nothing in HandleMouseUp, and the next press cannot
        // count as a double tap, since that requires SimpleClickMode.
        mode = ZoomMode;
        HandleTwoFingerTouch();
        _zoomedBefore = true;
    } else if (touches == 1) {
        // A finger on the HUD stays off the board, except while the board is being dragged.
        if (!(IsPointerOverUIObject() && mode != MoveCamMode)) {
            // The flag is cleared only after dispatching, so HandleClickedMouse still sees it in
            // the first one-finger frame after a pinch.
            DispatchTouch();
            _zoomedBefore = false;
        }
    }
    // Runs from the previous press, not from its release, and stops growing once it reaches the
    // limit.
    if (_touchDeltaTime < TouchClockLimit) _touchDeltaTime += engine::Time::deltaTime();
}

void AndroidInput::DispatchTouch() {
    switch (engine::Input::GetTouch(0).phase) {
        case engine::TouchPhase::Began:
            HandleMouseDown();
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            HandleClickedMouse();
            break;
        case engine::TouchPhase::Ended:
            HandleMouseUp();
            break;
        case engine::TouchPhase::Canceled:
            break;
    }
}

void AndroidInput::HandleMouseDown() {
    // A second touch soon after a plain tap and near where it was lifted is a double tap.
    const bool doubleTap = mode == SimpleClickMode && _touchDeltaTime <= DoubleTapTime &&
                           glm::length(TouchDeltaWorldPosition()) <= DoubleTapDistance;
    trail = nullptr;  // an old trail fades out on its own
    // The double tap had to be judged first, because these lines overwrite the clock, mode and
    // last position it depends on.
    _touchDeltaTime = 0.0f;
    mode = doubleTap ? DoubleClickMode : SimpleClickMode;
    movedSincePressed = false;
    // Stays fixed as the anchor of a drag, while _firstTouchWorldPrevPos moves along with every
    // held frame.
    orgWorldPos = TouchWorld(0);
    _firstTouchWorldPrevPos = orgWorldPos;
    SetReleased(false);  // a touch stops a glide
}

void AndroidInput::HandleClickedMouse() {
    if (_zoomedBefore) {
        // What is left of a pinch carries on as a drag from here.
        HandleMouseDown();
        movedSincePressed = true;
        // Must follow HandleMouseDown, which sets SimpleClickMode; otherwise lifting the remaining
        // finger would count as a tap.
        mode = MoveCamMode;
    } else if (mode == DoubleClickMode || mode == DrawTrailMode) {
        // The delta covers the movement since the last handled frame, not since the press, because
        // this method ends by moving its reference point.
        if (!movedSincePressed && glm::length(TouchDeltaWorldPosition()) > TrailStartDistance) {
            movedSincePressed = true;
            // Set even if no ribbon can be made below; circle selection goes on regardless, and
            // HandleMouseUp checks for an empty trail.
            mode = DrawTrailMode;
            const engine::vec3 p = TouchOnPlanePoint();
            if (!Equal(p, engine::vec3(0.0f)) && TrailTemplate())
                trail = engine::Instantiate(TrailTemplate(), p, engine::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        // Runs in each held frame, so a second tap that is held selects pieces even before the
        // finger moves.
        HeldCircleSelection();
    } else if (mode == SimpleClickMode && glm::length(TouchDeltaWorldPosition()) > DragStartDistance) {
        movedSincePressed = true;
        mode = MoveCamMode;
    }

    if (mode == MoveCamMode && DragsBoard()) {
        // The board point grabbed at the press stays under the finger.
        if (CameraController* rig = Rig()) rig->MoveCamera(orgWorldPos - TouchWorld(0));
    }
    SetReleased(false);
    // Read again after the camera move, as the same spot on the screen may now lie over another
    // point of the board.
    _firstTouchWorldPrevPos = TouchWorld(0);
}

void AndroidInput::HandleMouseUp() {
    if (mode == SimpleClickMode) {
        Tap();
    } else if (mode == DrawTrailMode) {
        // The ribbon fades where it is; the overlay returns to the default mode once it is gone.
        if (engine::GameObject* effect = trail.get()) {
            if (auto* ribbon = effect->GetComponentInChildren<engine::TrailRenderer>(true)) {
                // A ribbon that still emits keeps a point at its head and would never be gone.
                ribbon->emitting = false;
                ribbon->autodestruct = true;
            }
        }
    } else if (mode == DoubleClickMode) {
        DoubleTapSelection();
        // Leaving DoubleClickMode for the default keeps a quick third tap from counting as another
        // double tap.
        mode = DefaultMode;
    } else if (mode == MoveCamMode && DragsBoard()) {
        SetReleased(true);  // the camera glides on
    }
    _firstTouchWorldPrevPos = TouchWorld(0);
}

void AndroidInput::Tap() {
    const engine::vec2 touch = engine::Input::GetTouch(0).position;
    engine::RaycastHit hit;
    if (PickAt(touch, hit) != Pick::Other) return;
    PlayScene::GameManager* gm = Gm();
    PlayScene::AllianceGroup* group = PlayerGroup();
    engine::GameObject* object = hit.gameObject();
    if (PlayScene::Piece* piece = object->GetComponent<PlayScene::Piece>()) {
        // Only a piece outside the player's group is attacked, by all selected pieces. The
        // deselection waits until the orders are out, since it empties the selection they are read
        // from.
        if (!group->Contains(piece) && TapAttacks()) {
            for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetAttackEvent(piece);
            if (!DeselectButtonOffered()) DeselectAllPieces();
        }
        return;
    }
    if (object->layer != gm->GetGameBoardLayer() && object->layer != gm->GetOutpostLayer()) return;

    // A fingertip is wide: an own piece just beside the tapped spot counts as tapped.
    PlayScene::Piece* candidate = nullptr;
    // If several own pieces lie in the circle, the last one in the group's list is taken.
    const engine::Rect circle = SmallCircleFromPoint(touch);
    for (PlayScene::Piece* p : group->GetAllPieces())
        if (p && IsInside(*p, circle)) candidate = p;

    // An existing selection takes precedence: the tap is then a move order even beside an own
    // piece. It goes through a routine because this tap may turn out to be the first half of a
    // double tap.
    if (!group->GetAllSelected().empty()) {
        StartRoutine(SimpleClickToBoard(hit.point));
    } else if (candidate && candidate->gameObject().layer == gm->GetPlayerLayer()) {
        candidate->SwitchToSelected();
        if (DeselectButtonOffered()) EnableDeselectButton();
    }
}

// Holds a move order back for up to BoardTapDelay while the mode stays SimpleClickMode. A double
// tap in that time cancels it; a change to any other mode, such as a drag, ends the wait and sends
// the order at once. The position is passed by value so that it outlives the caller across frames.
engine::Routine AndroidInput::SimpleClickToBoard(engine::vec3 pos) {
    float waited = 0.0f;
    for (;;) {
        if (mode == DoubleClickMode) co_return;
        if (mode == SimpleClickMode && waited < BoardTapDelay) {
            waited += engine::Time::deltaTime();
            co_await engine::NextFrame{};
        } else {
            break;
        }
    }
    if (mode == DoubleClickMode) co_return;
    // The selection as it is now, not as it was at the tap.
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!group) co_return;
    for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetMoveEvent(PlayScene::MapPosition(pos));
    if (!DeselectButtonOffered()) DeselectAllPieces();
}

// Only ever adds to the selection, so sweeping a held finger gathers pieces along its path and
// those left behind stay selected.
void AndroidInput::HeldCircleSelection() {
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!group) return;
    const engine::Rect circle = CircleFromPoint(PointerPosition());
    for (PlayScene::Piece* p : group->GetAllPieces()) {
        if (!p || !IsInside(*p, circle)) continue;
        if (!p->isSelected) p->SwitchToSelected();
        if (DeselectButtonOffered() && OffersDeselectWhileHeld()) EnableDeselectButton();
    }
}

void AndroidInput::DoubleTapSelection() {
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!group) return;
    const engine::Rect circle = CircleFromPoint(PointerPosition());
    // The old selection is dropped only when the first piece inside the circle turns up, so a
    // double tap on empty ground leaves it alone. It has to happen before any piece is selected,
    // or it would undo that.
    bool first = true;
    for (PlayScene::Piece* p : group->GetAllPieces()) {
        if (!p || !IsInside(*p, circle)) continue;
        if (first) {
            group->DeselectAll();
            first = false;
        }
        if (!p->isSelected) p->SwitchToSelected();
        if (DeselectButtonOffered()) EnableDeselectButton();
    }
}

void AndroidInput::HandleTwoFingerTouch() {
    const engine::Touch& t0 = engine::Input::GetTouch(0);
    const engine::Touch& t1 = engine::Input::GetTouch(1);
    // Each finger sets its own anchor when it lands, so fingers that touch down in different
    // frames still give a correct starting midpoint.
    if (t0.phase == engine::TouchPhase::Began) {
        orgWorldPos = TouchWorld(0);
        _firstTouchPrevPos = t0.position;
    }
    if (t1.phase == engine::TouchPhase::Began) {
        _orgWorldPos1 = TouchWorld(1);
        _secondTouchPrevPos = t1.position;
    }
    // With no stored position, the previous one is rebuilt from the touch: position (300, 200)
    // with delta (5, 0) gives (295, 200).
    if (IsZeroExactly(_firstTouchPrevPos)) _firstTouchPrevPos = t0.position - t0.deltaPosition;
    if (IsZeroExactly(_secondTouchPrevPos)) _secondTouchPrevPos = t1.position - t1.deltaPosition;

    _touchesPrevPosDifference = glm::length(_firstTouchPrevPos - _secondTouchPrevPos);
    _touchesCurPosDifference = glm::length(t0.position - t1.position);
    // Spreading the fingers zooms in, pinching them zooms out.
    _zoomModifier = glm::length(t0.deltaPosition - t1.deltaPosition) * ZoomModifierSpeed;
    // The distances decide only the sign; the size comes from how differently the fingers moved.
    // Deltas of (-10, 0) and (10, 0) give 20 times the speed factor, while two equal deltas give
    // 0, a pure pan.
    if (_touchesPrevPosDifference > _touchesCurPosDifference) _zoomModifier = -_zoomModifier;

    if (CameraController* rig = Rig()) {
        // Zooming comes first so that the midpoint read next already includes it, and the move
        // then also corrects any shift the zoom caused.
        rig->ZoomCamera(_zoomModifier);
        // The board midpoint grabbed when the fingers went down stays between them.
        const engine::vec3 midNow = (TouchWorld(0) + TouchWorld(1)) * 0.5f;
        const engine::vec3 midStart = (orgWorldPos + _orgWorldPos1) * 0.5f;
        rig->MoveCamera(midStart - midNow);
    }
    _firstTouchPrevPos = t0.position;
    _secondTouchPrevPos = t1.position;
}

}  // namespace Controller
