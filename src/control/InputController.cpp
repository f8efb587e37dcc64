/*
 * Turns presses and clicks into selections and orders for the player's AllianceGroup, and draws
 * the feedback for the current input mode. MousePress records the anchor and sets the mode, which
 * OnGUI reads to choose what to draw. MouseClick and MouseRectangleSelection read the pointer
 * afresh when they act; a click goes through PickAt, which settles own pieces and empty space, and
 * passes on to OrderTo for other hits. Camera, group and layers are reached through the game
 * manager, so the helpers give up or return a neutral value while it is null.
 */
#include "control/InputController.h"

#include <algorithm>
#include <cmath>

#include "control/CameraController.h"
#include "control/Plane.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MapPosition.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"

namespace Controller {
namespace {

constexpr float kEqualEpsilon = 0.00001f;
// The trail ribbon is as wide as the view is tall times this.
constexpr float kTrailWidthPerSize = 40.0f;
// The plane the trail is drawn on lies this fraction of the way from the origin to the camera.
constexpr float kTrailPlaneShare = 0.9f;

}  // namespace

void InputController::SetGm(PlayScene::GameManager* value) { _gm = value; }

void InputController::SetDeselectButton(engine::GameObject* value) { _deselectButton = value; }

bool InputController::Equal(const engine::vec3& a, const engine::vec3& b) { return glm::length(a - b) < kEqualEpsilon; }

int InputController::ScreenHeight() { return static_cast<int>(engine::Input::screenSize().y); }

// Accepts the corners in either order and flips y from bottom-left to top-left origin. On a screen
// 1000 high, (100, 200) and (300, 600) give left 100, top 400, width 200 and height 400.
engine::Rect InputController::RectFromDragPoints(const engine::vec2& p1, const engine::vec2& p2) {
    const float h = static_cast<float>(ScreenHeight());
    return {std::min(p1.x, p2.x), h - std::max(p1.y, p2.y), std::abs(p1.x - p2.x), std::abs(p1.y - p2.y)};
}

engine::Rect InputController::CircleFromPoint(const engine::vec2& mid) {
    const int h = ScreenHeight();
    // The division is done on integers before the conversion, so heights of 1080 and 1085 both
    // give a radius of 108.
    const float r = static_cast<float>(h / 10);
    return {mid.x - r, static_cast<float>(h) - (mid.y + r), 2.0f * r, 2.0f * r};
}

engine::Rect InputController::SmallCircleFromPoint(const engine::vec2& mid) const {
    const float h = static_cast<float>(ScreenHeight());
    const PlayScene::GameManager* gm = Gm();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    const float size = cam ? cam->orthographicSize : 1.0f;
    // The radius is inversely proportional to the camera size: on a screen 1000 high, size 5 gives
    // 40 pixels and size 10 gives 20. Without a camera the size counts as 1.
    const float r = h / (5.0f * size);
    return {mid.x - r, h - (mid.y + r), 2.0f * r, 2.0f * r};
}

// The zero vector stands for both a missing camera and a missed plane; OnGUI tests for it and then
// leaves the trail where it is.
engine::vec3 InputController::TouchOnPlanePoint() const {
    const PlayScene::GameManager* gm = Gm();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    if (!cam) return engine::vec3(0.0f);
    const engine::Transform& t = cam->transform();
    const Plane plane(-t.forward(), kTrailPlaneShare * t.position());
    const engine::Ray ray = cam->ScreenPointToRay(PointerPosition());
    float enter = 0.0f;
    if (plane.Raycast(ray, enter)) return ray.GetPoint(enter);
    return engine::vec3(0.0f);
}

bool InputController::IsInside(const PlayScene::Piece& piece, const engine::Rect& rect) const {
    const PlayScene::GameManager* gm = Gm();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    if (!cam) return false;
    const engine::vec3 screen = cam->WorldToScreenPoint(piece.GetPosition());
    // The projected y is flipped to match the top-left origin of the rectangle; unflipped, the
    // test would be mirrored vertically. Only the piece's position counts, so a piece whose body
    // merely overlaps the edge is not inside.
    return rect.Contains(engine::vec2(screen.x, static_cast<float>(ScreenHeight()) - screen.y));
}

void InputController::DeselectAllPieces() {
    if (PlayScene::AllianceGroup* group = PlayerGroup()) group->DeselectAll();
    DisableDeselectButton();
}

void InputController::EnableDeselectButton() {
    if (engine::GameObject* button = DeselectButton()) button->SetActive(true);
}

void InputController::DisableDeselectButton() {
    if (engine::GameObject* button = DeselectButton()) button->SetActive(false);
}

void InputController::Start() {
    engine::GameObject* buttonObject = DeselectButton();
    engine::Button* button = buttonObject ? buttonObject->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The button may outlive the controller within the scene.
    button->onClick.AddListener([self = engine::Ref<InputController>(this)] {
        if (InputController* controller = self.get()) controller->DeselectAllPieces();
    });
}

void InputController::Update() {
    engine::GameObject* button = DeselectButton();
    if (!button || !button->activeSelf()) return;
    PlayScene::AllianceGroup* group = PlayerGroup();
    // Only hides the button; showing it is left to the code that selects. Checking each frame
    // catches a selection that emptied without going through DeselectAllPieces.
    if (!group || group->GetAllSelected().empty()) DisableDeselectButton();
}

void InputController::OnGUI() {
    const engine::vec2 pointer = PointerPosition();
    if (mode == DrawSelectionRectangleMode) {
        engine::GUI::DrawTexture(RectFromDragPoints(pointer, engine::vec2(orgMousePos)), SelectionTexture());
    } else if (mode == DrawTrailMode) {
        engine::GameObject* effect = trail.get();
        // Once the trail effect is gone, the mode falls back to the default, so drawing does not
        // stay in trail mode with nothing to move.
        if (!effect) {
            mode = DefaultMode;
            return;
        }
        const engine::vec3 p = TouchOnPlanePoint();
        engine::TrailRenderer* ribbon = effect->GetComponentInChildren<engine::TrailRenderer>(true);
        // A ribbon marked autodestruct is no longer moved or resized, while the circle below still
        // follows the pointer.
        if (!Equal(p, engine::vec3(0.0f)) && !(ribbon && ribbon->autodestruct)) {
            const PlayScene::GameManager* gm = Gm();
            const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
            if (ribbon && cam) ribbon->widthMultiplier = cam->orthographicSize * kTrailWidthPerSize;
            effect->transform().SetPosition(p);
        }
        engine::GUI::DrawTexture(CircleFromPoint(pointer), SelectionTexture());
    } else if (mode == DoubleClickMode) {
        engine::GUI::DrawTexture(CircleFromPoint(pointer), DoubleTapTexture());
    }
}

engine::vec2 InputController::PointerPosition() const { return engine::Input::mousePosition(); }

PlayScene::AllianceGroup* InputController::PlayerGroup() const {
    const PlayScene::GameManager* gm = Gm();
    return gm ? gm->GetPlayerPieces() : nullptr;
}

CameraController* InputController::Rig() const {
    const PlayScene::GameManager* gm = Gm();
    return gm ? gm->cameraController.get() : nullptr;
}

bool InputController::DeselectButtonOffered() { return Global::StaticInformation::DeselectButton() == 1; }

bool InputController::IsMouseOverUI() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject(engine::PointerEventData::kMouse);
}

void InputController::MousePress() {
    const engine::vec3 pointer(PointerPosition(), 0.0f);
    // Pressing again where the last press was, without moving, starts a rectangle from there.
    if (Equal(pointer, orgMousePos)) {
        // Both anchors keep their values from the earlier press, so the rectangle has its fixed
        // corner there.
        mode = DrawSelectionRectangleMode;
        return;
    }
    orgMousePos = pointer;
    CameraController* rig = Rig();
    orgWorldPos = rig ? rig->MouseWorldPosition() : engine::vec3(0.0f);
    mode = SimpleClickMode;
}

InputController::Pick InputController::PickAt(const engine::vec2& screen, engine::RaycastHit& hit) {
    PlayScene::GameManager* gm = Gm();
    PlayScene::AllianceGroup* group = PlayerGroup();
    const engine::Camera* cam = gm ? gm->mainCamera.get() : nullptr;
    // Checked before the ray is cast, so a missing camera or group leaves the selection alone,
    // unlike a ray that hits nothing.
    if (!cam || !group) return Pick::Unavailable;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screen), hit)) {
        DeselectAllPieces();
        return Pick::Nothing;
    }
    engine::GameObject* object = hit.gameObject();
    PlayScene::Piece* piece = object->GetComponent<PlayScene::Piece>();
    // Covers every hit that is not a piece on the player's layer. The selection is kept, because
    // OrderTo needs it to know who receives the order.
    if (!piece || object->layer != gm->GetPlayerLayer()) return Pick::Other;
    group->DeselectAll();
    piece->SwitchToSelected();
    if (DeselectButtonOffered()) EnableDeselectButton();
    return Pick::OwnPiece;
}

void InputController::MouseClick() {
    engine::RaycastHit hit;
    // The hit object is used only for Other, where the ray is known to have struck something;
    // after Nothing or Unavailable there is no target to pass on.
    if (PickAt(PointerPosition(), hit) == Pick::Other) OrderTo(*hit.gameObject(), hit.point);
}

bool InputController::OrderTo(engine::GameObject& object, const engine::vec3& point) {
    PlayScene::GameManager* gm = Gm();
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!gm || !group) return false;
    if (PlayScene::Piece* piece = object.GetComponent<PlayScene::Piece>()) {
        // Either sign of ownership, the layer or membership of the group, refuses the attack, so
        // the selected pieces are not sent against their own side.
        if (object.layer == gm->GetPlayerLayer() || group->Contains(piece)) return false;
        for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetAttackEvent(piece);
    } else if (object.layer == gm->GetGameBoardLayer() || object.layer == gm->GetOutpostLayer()) {
        // An outpost is ordered to as a plain board point.
        for (PlayScene::Piece* selected : group->GetAllSelected())
            selected->SetMoveEvent(PlayScene::MapPosition(point));
    } else {
        return false;
    }
    // Without the deselect button an order uses up the selection. With it the pieces stay selected
    // and can be given another order.
    if (!DeselectButtonOffered()) DeselectAllPieces();
    // True means the target takes orders, not that a piece received one: with nothing selected the
    // loops above do nothing and the result is the same.
    return true;
}

void InputController::MouseRectangleSelection() {
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!group) return;
    const engine::Rect rect = RectFromDragPoints(PointerPosition(), engine::vec2(orgMousePos));
    // Adds to the selection; nothing is deselected.
    for (PlayScene::Piece* piece : group->GetAllPieces()) {
        if (!piece || !IsInside(*piece, rect)) continue;
        piece->SwitchToSelected();
        // Inside the loop, so a rectangle that catches no piece does not bring up the button.
        if (DeselectButtonOffered()) EnableDeselectButton();
    }
}

}  // namespace Controller
