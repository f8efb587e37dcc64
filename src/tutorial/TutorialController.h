#pragma once
#include <cstdint>
#include <memory>

#include "control/AndroidInput.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Texture;
}  // namespace engine
namespace PlayScene {
class Piece;
}

namespace Tutorial {

class TutorialManager;

// The deselect-button step's panel parts, shown once the player has turned the button on.
struct Canvas10 {
    engine::Ref<engine::GameObject> bgFull;
    engine::Ref<engine::GameObject> clickSymbol;
    engine::Ref<engine::GameObject> continueButton;
};

// The practice match's lesson and its input: a step counter decides which of the player's gestures go
// through, what completes the step, when the camera glides to the next view and when the next panel
// shows. Zoom out; select the piece and send it onto the outpost; select three pieces and attack the
// enemy; turn the deselect button on; play freely.
//
// The gestures are the match controllers' own (the touch controller's, and the mouse's press, click and
// rectangle), let through step by step; the camera never follows a drag here and never glides on.
class TutorialController : public Controller::AndroidInput {
public:
    static constexpr const char* ZoomOutPC = "ZoomOutPC";
    static constexpr const char* ZoomOutAndroid = "ZoomOutAndroid";
    static constexpr const char* Tutorial4 = "Tutorial4";
    static constexpr const char* Tutorial5 = "Tutorial5";
    static constexpr const char* Slide = "Slide";
    static constexpr const char* RectSelect = "RectSelect";
    static constexpr const char* AttackEnemy = "AttackEnemy";

    static constexpr float kGlideSeconds = 1.0f;
    static constexpr float kZoomedOutSize = 7.3f;
    static constexpr float kOutpostSize = 1.3f;
    static constexpr float kCanvas6Size = 2.04f;
    // Step 0 is done once the view is wider than this.
    static constexpr float kZoomOutDoneSize = 5.0f;
    static constexpr int32_t kPiecesToAttack = 3;

    engine::vec3 _zoomedOutCam{12.18815f, 10.0f, -12.09888f};
    engine::vec3 _outpostCam{3.0f, 10.0f, -3.0f};
    engine::vec3 _canvas6Cam{0.5f, 8.71f, -3.0f};
    engine::vec3 _bluePieceOnOutpostPos{-9.49f, 0.3f, 5.4f};

    // Authored.
    engine::Ref<PlayScene::GameManager> gm;
    engine::Ref<TutorialManager> tutorialManager;
    engine::Ref<engine::Animator> animator;
    engine::Ref<PlayScene::Piece> playerPiece;
    engine::Ref<engine::GameObject> clickOnPlayerTextBox;
    engine::Ref<engine::GameObject> clickOnPlayerImage;
    engine::Ref<engine::GameObject> clickOnOutpostImage;
    engine::Ref<engine::GameObject> bluePiece;  // its components stay off until StartCanvas6
    std::shared_ptr<engine::Texture> selectionTexturePc;
    std::shared_ptr<engine::Texture> selectionTextureAndroid;
    std::shared_ptr<engine::Texture> doubleTapTexture;
    engine::Prefab trailTemplate;
    engine::Ref<engine::GameObject> deselectButton;
    engine::Ref<engine::GameObject> canvas8;
    Canvas10 canvas10;

    // Run-time state.
    int32_t _index = 0;
    bool _allowInput = false;
    bool _colliderEnabledOnAll = false;
    bool _isAndroid = false;

    // Bound to the panels' controls.
    void NextTutorial();
    void OutpostTutorialPos();
    void StartCanvas6();

    bool IsGliding() const { return _gliding; }

    void Start() override;
    void Update() override;
    // The gestures run in the per-frame step, through the lesson.
    void LateUpdate() override {}

protected:
    engine::vec2 PointerPosition() const override;
    bool DragsBoard() const override { return false; }
    bool OffersDeselectWhileHeld() const override { return false; }
    // The attack of the lesson is ordered by its own input.
    bool TapAttacks() const override { return _index != 3; }

private:
    engine::Routine MoveCamAndZoom(engine::vec3 targetCamPos, float targetSize);
    // A glide asked for while one runs is dropped, so that a second press cannot skip a step.
    void Glide(engine::vec3 targetCamPos, float targetSize);

    // The mouse release: the click or the rectangle, where the step takes it.
    void MouseRelease();
    void HandleMouseUpOnEnemy();
    void ZoomInput();
    // A press and a release, no hold and no double tap: the outpost step's input, or on the enemy the attack's.
    void SimpleClickAndroidOrPC(bool onEnemy);
    void GeneralInput();
    void ClickOnPlayerImageHandler();
    void AdvanceTouchClock();
    // Exactly one finger and no UI under it.
    bool OneFreeTouch() const;
    void SetTrigger(const char* name);
    void SetBotEnabled(bool enabled);
    PlayScene::Piece* BluePiece() const;

    bool _gliding = false;
};

}  // namespace Tutorial
