#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct RaycastHit;
class Texture;
}  // namespace engine

namespace PlayScene {
class AllianceGroup;
class GameManager;
class Piece;
}  // namespace PlayScene

namespace Controller {

class CameraController;

// The shared half of the mouse and touch controllers: the input mode and the anchors of the current
// press, the references the factory hands over, the selection rectangle and circles drawn in the
// overlay pass, the screen geometry, the deselect button and the mouse's press, click and rectangle
// (the tutorial lets them through step by step, next to the touch gestures).
//
// Screen positions are pixels with the origin at the bottom-left; rectangles are (left, top, width,
// height) in overlay pixels, origin at the top-left.
class InputController : public engine::Component {
public:
    // The input modes.
    static constexpr const char* DefaultMode = "start";
    static constexpr const char* SimpleClickMode = "simpleClick";
    static constexpr const char* DoubleClickMode = "doubleClick";
    static constexpr const char* DrawTrailMode = "drawTrail";
    static constexpr const char* DrawSelectionRectangleMode = "drawSelectionRectangle";
    static constexpr const char* MoveCamMode = "moveCam";
    static constexpr const char* ZoomMode = "zoom";

    std::string mode = DefaultMode;
    bool movedSincePressed = false;         // touch only
    engine::vec3 orgMousePos{0.0f};         // pointer pixel (z = 0) at the press that began the click or drag
    engine::vec3 orgWorldPos{0.0f};         // board point under the pointer at that press
    engine::Ref<engine::GameObject> trail;  // the live trail effect of a drawn trail (touch only)

    // Written once by the factory.
    PlayScene::GameManager* Gm() const { return _gm.get(); }
    void SetGm(PlayScene::GameManager* value);
    const std::shared_ptr<engine::Texture>& SelectionTexture() const { return _selectionTexture; }
    void SetSelectionTexture(std::shared_ptr<engine::Texture> value) { _selectionTexture = std::move(value); }
    const std::shared_ptr<engine::Texture>& DoubleTapTexture() const { return _doubleTapTexture; }
    void SetDoubleTapTexture(std::shared_ptr<engine::Texture> value) { _doubleTapTexture = std::move(value); }
    const engine::Prefab& TrailTemplate() const { return _trailTemplate; }
    void SetTrailTemplate(engine::Prefab value) { _trailTemplate = std::move(value); }
    engine::GameObject* DeselectButton() const { return _deselectButton.get(); }
    void SetDeselectButton(engine::GameObject* value);

    // Two positions closer than this are the same.
    static bool Equal(const engine::vec3& a, const engine::vec3& b);

    // Screen height in whole pixels.
    static int ScreenHeight();
    static engine::Rect RectFromDragPoints(const engine::vec2& p1, const engine::vec2& p2);
    // The square around a pointer that the selection circle fills: a tenth of the screen height each way.
    static engine::Rect CircleFromPoint(const engine::vec2& mid);
    // The small circle, shrinking as the camera zooms out.
    engine::Rect SmallCircleFromPoint(const engine::vec2& mid) const;
    // Where the pointer's camera ray meets a plane just in front of the camera, or the zero vector.
    engine::vec3 TouchOnPlanePoint() const;
    // Whether the piece, projected by the match camera, lies in an overlay rectangle.
    bool IsInside(const PlayScene::Piece& piece, const engine::Rect& rect) const;

    void DeselectAllPieces();
    void EnableDeselectButton();
    void DisableDeselectButton();

    void Start() override;
    void Update() override;
    void OnGUI() override;

protected:
    // The pointer the controller follows: the mouse here; the touch controller answers its finger.
    virtual engine::vec2 PointerPosition() const;
    // The player's group; null while the match manager has none.
    PlayScene::AllianceGroup* PlayerGroup() const;
    CameraController* Rig() const;
    // 1 when the deselect button is offered.
    static bool DeselectButtonOffered();
    // Whether the mouse is over a UI element.
    static bool IsMouseOverUI();

    // The mouse press: again on the pixel of the last press starts a rectangle, elsewhere a new click.
    void MousePress();
    // What a click or a tap at a screen pixel met. Nothing (the selection is cleared) and an own piece (it
    // becomes the whole selection, whatever the setting) are dealt with here; anything else is left in `hit`.
    enum class Pick { Unavailable, Nothing, OwnPiece, Other };
    Pick PickAt(const engine::vec2& screen, engine::RaycastHit& hit);
    // A press and release on one pixel: select, order an attack or a move, or clear.
    void MouseClick();
    // Steps 3.3 to 5 of a click on what the ray hit; false when it hit nothing that takes an order.
    bool OrderTo(engine::GameObject& object, const engine::vec3& point);
    // The own pieces inside the dragged rectangle join the selection.
    void MouseRectangleSelection();

private:
    engine::Ref<PlayScene::GameManager> _gm;
    std::shared_ptr<engine::Texture> _selectionTexture;
    std::shared_ptr<engine::Texture> _doubleTapTexture;
    engine::Prefab _trailTemplate;
    engine::Ref<engine::GameObject> _deselectButton;
};

}  // namespace Controller
