#pragma once
#include "control/InputController.h"
#include "engine/core/Routine.h"

namespace PlayScene {
class Piece;
}

namespace Controller {

// The touch controller: one finger taps, double-taps, draws selection trails and drags the board; two
// fingers pinch to zoom and pan together. A tap on the board waits a moment before it orders the
// selected pieces, so that a double tap there can take it back. Works in the after-frame step.
class AndroidInput : public InputController {
public:
    static constexpr float ZoomModifierSpeed = 0.005f;  // zoom per pixel of relative finger movement
    // A second touch this soon after the first began, and this close to where it was lifted, is a double tap.
    static constexpr float DoubleTapTime = 0.3f;
    static constexpr float DoubleTapDistance = 0.3f;
    // Board movement in one frame that starts a trail (double tap held) or a drag (single touch).
    static constexpr float TrailStartDistance = 0.1f;
    static constexpr float DragStartDistance = 0.2f;
    // The touch clock stops here: only whether it is past the double-tap time matters.
    static constexpr float TouchClockLimit = 0.4f;
    // How long a board tap waits for a double tap before it orders the selected pieces.
    static constexpr float BoardTapDelay = 0.3f;

    // Run-time state.
    engine::vec2 _firstTouchPrevPos{0.0f};       // touch 0 at the previous two-finger frame
    engine::vec2 _secondTouchPrevPos{0.0f};      // touch 1 at the previous two-finger frame
    engine::vec3 _firstTouchWorldPrevPos{0.0f};  // board point under touch 0 at the previous one-finger event
    engine::vec3 _orgWorldPos1{0.0f};            // board point under touch 1 when it began
    float _touchDeltaTime = 0.0f;                // seconds since the last touch began, up to the limit
    float _touchesPrevPosDifference = 0.0f;
    float _touchesCurPosDifference = 0.0f;
    float _zoomModifier = 0.0f;
    bool _zoomedBefore = false;  // a two-finger frame came after the last handled one-finger frame

    // The finger's board movement since the previous one-finger event; zero before there was one.
    engine::vec3 TouchDeltaWorldPosition() const;

    void LateUpdate() override;

protected:
    // The finger, or where it was last while none is down.
    engine::vec2 PointerPosition() const override;

    // The gestures, for the tutorial too, which lets them through step by step.
    // Touch 0 by its phase: press, hold or release.
    void DispatchTouch();
    void HandleMouseDown();
    void HandleClickedMouse();
    void HandleMouseUp();
    void HandleTwoFingerTouch();
    // Whether a UI element lies under the finger.
    static bool IsPointerOverUIObject();
    // What a scripted lesson holds back: a held finger dragging the board (and its glide after the
    // release), the deselect button while a circle is held, and a tap's attack order.
    virtual bool DragsBoard() const { return true; }
    virtual bool OffersDeselectWhileHeld() const { return true; }
    virtual bool TapAttacks() const { return true; }

private:
    // A tap on the board: give the move orders once no double tap has come within the delay.
    engine::Routine SimpleClickToBoard(engine::vec3 pos);
    void Tap();
    // Every own piece under the finger's circle joins the selection.
    void HeldCircleSelection();
    // The own pieces under the finger's circle replace the selection, if there are any.
    void DoubleTapSelection();
    engine::vec3 TouchWorld(int num) const;
    void SetReleased(bool value) const;

    engine::vec2 _lastTouchPosition{0.0f};
};

}  // namespace Controller
