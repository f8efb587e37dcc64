/*
 * Runs the practice lesson as a state machine on _index: Update chooses which input the current
 * step accepts and passes it to the inherited mouse and touch handlers. A step ends either through
 * NextTutorial, which moves _index and the panels at once, or through a camera glide, whose
 * routine moves both on arrival. _allowInput is closed while the lesson moves the camera or the
 * ordered attack runs, and is opened again when a step needs the player. _gliding keeps two glides
 * from moving the camera together.
 */
#include "tutorial/TutorialController.h"

#include <cmath>

#include "bots/BotController.h"
#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"
#include "tutorial/TutorialManager.h"

namespace Tutorial {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

PlayScene::Piece* TutorialController::BluePiece() const {
    engine::GameObject* blue = bluePiece.get();
    return blue ? blue->GetComponent<PlayScene::Piece>() : nullptr;
}

void TutorialController::SetTrigger(const char* name) {
    if (engine::Animator* a = animator.get()) a->SetTrigger(name);
}

void TutorialController::SetBotEnabled(bool enabled) {
    engine::GameObject* blue = bluePiece.get();
    if (auto* bot = blue ? blue->GetComponent<BotController::BotController>() : nullptr) bot->SetEnabled(enabled);
}

void TutorialController::Start() {
    _isAndroid = Controller::InputFactory::UsesTouch();
    // The references go to the input base before its Start runs, because that call already works
    // with the deselect button.
    SetGm(gm.get());
    SetSelectionTexture(_isAndroid ? selectionTextureAndroid : selectionTexturePc);
    SetDoubleTapTexture(doubleTapTexture);
    SetTrailTemplate(trailTemplate);
    SetDeselectButton(deselectButton.get());
    InputController::Start();  // the deselect button clears the selection

    _allowInput = true;
    SetTrigger(_isAndroid ? ZoomOutAndroid : ZoomOutPC);
    // Not stored: the lesson offers the button only once the player turns it on.
    Global::StaticInformation::SetDeselectButton(0);
}

void TutorialController::Update() {
    InputController::Update();  // the deselect button goes when nothing is selected

    // The enemy is gone, so the attack step is over. Input was closed when the attack was ordered
    // and has to open here, or steps 5 and 6 would never be reached in the switch below.
    if (!bluePiece && _index == 3) {
        NextTutorial();
        _allowInput = true;
    }
    if (!_allowInput) return;

    switch (_index) {
        case 0: {
            const PlayScene::GameManager* match = gm.get();
            const engine::Camera* cam = match ? match->mainCamera.get() : nullptr;
            // Closing input keeps this case from running again during the glide; _index stays 0
            // until the camera arrives.
            if (cam && cam->orthographicSize > kZoomOutDoneSize) {
                _allowInput = false;
                Glide(_zoomedOutCam, kZoomedOutSize);
            }
            ZoomInput();
            break;
        }
        case 2:
            SimpleClickAndroidOrPC(false);
            if (playerPiece && playerPiece->isInvading) {
                _allowInput = false;
                if (auto* image = clickOnOutpostImage.get()) image->SetActive(false);
                if (auto* text = clickOnPlayerTextBox.get()) text->SetActive(false);
                SetTrigger(Tutorial5);
            } else {
                ClickOnPlayerImageHandler();
            }
            break;
        case 3: {
            // The enemy is there to be attacked, not to walk off with the outpost.
            if (PlayScene::Piece* blue = BluePiece(); blue && blue->isInvading) SetBotEnabled(false);
            PlayScene::AllianceGroup* group = PlayerGroup();
            // Below the required number the player may still select; from that number on, a click
            // counts as an attack order instead.
            if (!group || static_cast<int32_t>(group->GetAllSelected().size()) < kPiecesToAttack) {
                GeneralInput();
            } else {
                SetTrigger(AttackEnemy);
                SimpleClickAndroidOrPC(true);
            }
            break;
        }
        case 5:
            // Start set this setting to 0, so a 1 here means the player has switched it on during
            // the lesson.
            if (Global::StaticInformation::DeselectButton() == 1)
                for (auto* part : {canvas10.bgFull.get(), canvas10.continueButton.get(), canvas10.clickSymbol.get()})
                    if (part) part->SetActive(true);
            break;
        case 6:
            // The scene leaves one red piece clickable; free play opens the rest, once, on its
            // first frame.
            if (!_colliderEnabledOnAll) {
                if (PlayScene::AllianceGroup* group = PlayerGroup())
                    for (PlayScene::Piece* piece : group->GetAllPieces())
                        if (auto* collider = piece->GetComponent<engine::Collider>()) collider->SetEnabled(true);
                _colliderEnabledOnAll = true;
            }
            GeneralInput();
            break;
        default:
            break;
    }
}

void TutorialController::NextTutorial() {
    ++_index;
    if (TutorialManager* manager = tutorialManager.get()) manager->NextTutorial();
}

void TutorialController::OutpostTutorialPos() { Glide(_outpostCam, kOutpostSize); }

void TutorialController::StartCanvas6() {
    // Glide would refuse a second move anyway, but the enemy must not be moved or woken either.
    if (_gliding) return;
    if (engine::GameObject* blue = bluePiece.get()) {
        blue->transform().SetPosition(_bluePieceOnOutpostPos);
        // The scene put the piece, its agent, collider and bot to sleep. They wake after the move,
        // already at the outpost.
        for (engine::Component* component : blue->GetComponents<engine::Component>()) component->SetEnabled(true);
    }
    SetTrigger(_isAndroid ? Slide : RectSelect);
    Glide(_canvas6Cam, kCanvas6Size);
}

void TutorialController::Glide(engine::vec3 targetCamPos, float targetSize) {
    // A request during a running glide is dropped, not queued.
    if (_gliding) return;
    _gliding = true;
    StartRoutine(MoveCamAndZoom(targetCamPos, targetSize));
}

engine::Routine TutorialController::MoveCamAndZoom(engine::vec3 targetCamPos, float targetSize) {
    PlayScene::GameManager* match = gm.get();
    engine::Camera* cam = match ? match->mainCamera.get() : nullptr;
    if (!cam) {
        // Without this reset, a missing camera would block later glides for good.
        _gliding = false;
        co_return;
    }
    engine::Transform& t = cam->transform();
    float time = 0.0f;
    const engine::vec3 startPos = t.position();
    const float startSize = cam->orthographicSize;
    const float pitch = t.eulerAngles().x * kDegToRad;
    // Distance along the view to the ground at y = 0: from height 10 at a pitch of 32 degrees it
    // is 10 / 0.53, about 18.9.
    const float distFromPlane = startPos.y / std::sin(pitch);
    while (time < kGlideSeconds) {
        // Elapsed seconds serve directly as the blend fraction: 0.25 s is a quarter of the way.
        cam->orthographicSize = startSize + (targetSize - startSize) * time;
        t.SetPosition(startPos + (targetCamPos - startPos) * time);
        time += engine::Time::deltaTime();
        // The top edge of the view meets the ground farther off by size / tan(pitch). With size
        // 2.4 at 32 degrees that adds about 3.8, so the far plane lies near 23.7, including 1 unit
        // of margin.
        cam->farClipPlane = distFromPlane + cam->orthographicSize / std::tan(pitch) + 1.0f;
        co_await engine::NextFrame{};
    }
    // The last pass of the loop can stop short of the target, so the exact values are set here.
    t.SetPosition(targetCamPos);
    cam->orthographicSize = targetSize;
    _gliding = false;
    if (_index == 0) SetTrigger(Tutorial4);
    if (TutorialManager* manager = tutorialManager.get()) manager->NextTutorial();
    const int32_t was = _index++;
    // The glide from step 0 leads to step 1 with input still closed; those from steps 1 and 2 lead
    // to steps 2 and 3, where the player has to act.
    if (was == 1 || was == 2) _allowInput = true;
}

engine::vec2 TutorialController::PointerPosition() const {
    return _isAndroid ? AndroidInput::PointerPosition() : engine::Input::mousePosition();
}

bool TutorialController::OneFreeTouch() const { return engine::Input::touchCount() == 1 && !IsPointerOverUIObject(); }

void TutorialController::AdvanceTouchClock() {
    // The clock stops at its limit, since a longer pause between touches makes no difference.
    if (_touchDeltaTime < TouchClockLimit) _touchDeltaTime += engine::Time::deltaTime();
}

void TutorialController::ZoomInput() {
    if (!_isAndroid) {
        if (Controller::CameraController* rig = Rig()) rig->ZoomCamera(engine::Input::mouseScrollDelta());
    } else if (engine::Input::touchCount() == 2) {
        HandleTwoFingerTouch();
    }
}

void TutorialController::SimpleClickAndroidOrPC(bool onEnemy) {
    if (!_isAndroid) {
        if (IsMouseOverUI()) return;
        if (engine::Input::GetMouseButtonDown(0)) MousePress();
        if (engine::Input::GetMouseButtonUp(0)) onEnemy ? HandleMouseUpOnEnemy() : MouseRelease();
        return;
    }
    if (OneFreeTouch()) {
        const engine::TouchPhase phase = engine::Input::GetTouch(0).phase;
        if (phase == engine::TouchPhase::Ended) {
            onEnemy ? HandleMouseUpOnEnemy() : HandleMouseUp();
        } else if (phase == engine::TouchPhase::Began) {
            HandleMouseDown();
            mode = SimpleClickMode;  // no double tap here
        }
    }
    AdvanceTouchClock();
}

void TutorialController::GeneralInput() {
    if (!_isAndroid) {
        // No hold: the mouse never drags the camera here.
        if (IsMouseOverUI()) return;
        if (engine::Input::GetMouseButtonDown(0)) MousePress();
        if (engine::Input::GetMouseButtonUp(0)) MouseRelease();
        return;
    }
    if (OneFreeTouch()) DispatchTouch();
    AdvanceTouchClock();
}

void TutorialController::MouseRelease() {
    // The click belongs to the outpost step and free play, the rectangle to the attack step and free play.
    if (mode == SimpleClickMode) {
        // A release away from the press position is a drag, not a click.
        if ((_index == 2 || _index == 6) && Equal(engine::vec3(PointerPosition(), 0.0f), orgMousePos)) MouseClick();
    } else if (mode == DrawSelectionRectangleMode) {
        if (_index == 3 || _index == 6) MouseRectangleSelection();
        // A rectangle drawn in another step selects nothing, but the mode is still reset for the
        // next press.
        mode = SimpleClickMode;
    }
}

void TutorialController::HandleMouseUpOnEnemy() {
    if (mode != SimpleClickMode) return;
    if (!_isAndroid && !Equal(engine::vec3(PointerPosition(), 0.0f), orgMousePos)) return;
    PlayScene::GameManager* match = gm.get();
    const engine::Camera* cam = match ? match->mainCamera.get() : nullptr;
    PlayScene::AllianceGroup* group = PlayerGroup();
    if (!cam || !group) return;
    const engine::vec2 pointer = _isAndroid ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    // The ray looks for the enemy alone: in the fight on the outpost its tower or an own piece is often
    // in front of it, and a click on what shows of it must still count.
    engine::RaycastHit hit;
    // The mask holds one bit, the enemy layer's, so other layers cannot stop the ray.
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(pointer), hit, engine::Physics::Infinity,
                                  1 << match->GetEnemyLayer()))
        return;
    PlayScene::Piece* enemy = hit.gameObject()->GetComponent<PlayScene::Piece>();
    if (!enemy || hit.gameObject() != bluePiece.get()) return;

    // Orders go out before DeselectAllPieces, which would leave no selection to give them to.
    for (PlayScene::Piece* selected : group->GetAllSelected()) selected->SetAttackEvent(enemy);
    // Closed input also keeps Update from reaching step 3, where it would switch the invading
    // enemy's bot off again.
    _allowInput = false;
    SetBotEnabled(true);
    DeselectAllPieces();
    if (auto* panel = canvas8.get()) panel->SetActive(false);
    trail = nullptr;
}

void TutorialController::ClickOnPlayerImageHandler() {
    // Called each frame of step 2, so the hints follow the selection: the outpost arrow while the
    // piece is selected, the text asking for it otherwise.
    if (playerPiece && playerPiece->isSelected) {
        if (auto* image = clickOnOutpostImage.get()) image->SetActive(true);
        if (auto* text = clickOnPlayerTextBox.get()) text->SetActive(false);
        if (auto* image = clickOnPlayerImage.get()) image->SetActive(false);
    } else {
        if (auto* text = clickOnPlayerTextBox.get()) text->SetActive(true);
        if (auto* image = clickOnOutpostImage.get()) image->SetActive(false);
    }
}

}  // namespace Tutorial
