#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "control/BoardFraming.h"
#include "control/Plane.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Collider;
class GameObject;
}  // namespace engine

namespace Controller {

// The match camera's rig: a pitched orthographic camera that pans inside a bounds volume, glides on after
// a drag, zooms between two sizes, and turns pointer positions into points on the board plane.
class CameraController : public engine::Component {
public:
    // A glide stops once its step is shorter than this.
    static constexpr float GlideStopSpeed = 0.01f;
    static constexpr float GlideDecay = 0.9f;  // per frame
    // Pans with no displacement for this many calls in a row end the glide velocity.
    static constexpr int32_t StillPansToStop = 3;

    engine::Ref<engine::GameObject> camBounds;  // carries the collider that bounds the camera's position
    float minZoom = 1.0f;
    float maxZoom = 10.0f;
    bool released = false;  // while true the camera may glide; the input controllers write it

    // Run-time state, taken on the first frame.
    engine::Ref<engine::Camera> _cam;
    engine::Ref<engine::Collider> _camBounds;
    engine::vec3 _camOrigin{0.0f};
    engine::vec3 _velocity{0.0f};
    Plane _worldPlane;
    int32_t _zeroFrameCounter = 0;
    float _distFromPlane = 0.0f;
    float _camRotX = 0.0f;  // radians

    engine::Ref<engine::GameObject> audioListenerObject;

    // The board the view stays over: no pan, zoom or window shape lets more than its `beyond` share of the
    // view show what lies past the board's edge, and the zoom stops where the view would. Empty: only the
    // bounds volume holds the camera.
    BoardFraming board;
    // Board points (the bases) the first view keeps clear of the HUD's corner widgets, each with this radius;
    // the one the camera was placed over shows whole.
    std::vector<engine::vec3> startMarks;
    float startMarkRadius = 1.0f;
    std::vector<engine::Ref<engine::GameObject>> hudCorners;

    // The largest orthographic size the zoom allows on this window: maxZoom, or less where the board ends.
    float LargestSize();
    // The view's outline on the board plane, relative to its middle.
    BoardFraming::Shape ViewShape() const;

    // Pans by the displacement, kept inside the bounds volume; records the glide velocity.
    void MoveCamera(const engine::vec3& moveDelta);
    // Changes the orthographic size by -delta within [minZoom, maxZoom]; a positive delta zooms in.
    void ZoomCamera(float delta);
    // Pans so that the middle of the view lies over the board point (within the bounds); stops any glide.
    void CenterOn(const engine::vec3& boardPoint);
    // Pans along the board by a screen direction (x right, y up) for the given time, faster zoomed out.
    void PanAlongScreen(const engine::vec2& direction, float seconds);
    // Zooms as ZoomCamera, keeping the board point under the screen pixel where it was.
    void ZoomCameraToward(float delta, const engine::vec2& screen);
    // The board points under the view's four corners: bottom-left, bottom-right, top-right, top-left.
    std::array<engine::vec3, 4> ViewCorners() const;
    // Board units per second per unit of orthographic size for PanAlongScreen.
    static constexpr float KeyPanSpeed = 1.6f;

    // The board point under the mouse, or the zero vector when the pointer's ray misses the board plane.
    engine::vec3 MouseWorldPosition() const;
    // The same for touch `num` (zero vector also for a touch that is not down).
    engine::vec3 TouchWorldPosition(int num) const;
    // The board point under a screen pixel (origin at the bottom-left), or the zero vector.
    engine::vec3 ScreenWorldPosition(const engine::vec2& screen) const;

    void Start() override;
    void Update() override;

private:
    engine::Camera* Cam() const;
    void RefreshFarClip(float size);
    // Slides the camera back to the nearest place where the view keeps over the board.
    void KeepOverBoard();
    const std::vector<engine::vec2>& Region();
    // The first view: as the camera was placed, sized and slid to keep over the board; else the nearest
    // place (zoomed in a step at a time while there is none) that shows the mark it was placed over and
    // keeps every mark clear of the corner widgets.
    void FrameStart();
    bool GoodStart(const engine::vec3& focus, const std::vector<engine::Rect>& corners) const;

    BoardFraming::Shape _regionShape{};
    std::vector<engine::vec2> _region;
    engine::vec2 _fitScreen{0.0f};  // the window size LargestSize was worked out for
    float _fitSize = 0.0f;
};

}  // namespace Controller
