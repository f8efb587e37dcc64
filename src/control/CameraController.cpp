#include "control/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace Controller {
namespace {

constexpr float kEqualEpsilon = 0.00001f;
constexpr float kDegToRad = 0.017453292f;

bool IsZero(const engine::vec3& v) { return glm::length(v) < kEqualEpsilon; }

}  // namespace

engine::Camera* CameraController::Cam() const {
    if (engine::Camera* cam = _cam.get()) return cam;
    // Asked before the first frame (another component's Start): the camera beside us all the same.
    return GetComponent<engine::Camera>();
}

void CameraController::Start() {
    _cam = GetComponent<engine::Camera>();
    _camOrigin = transform().position();
    engine::GameObject* bounds = camBounds.get();
    _camBounds = bounds ? bounds->GetComponent<engine::Collider>() : nullptr;
    _worldPlane = Plane(engine::vec3(0.0f, 1.0f, 0.0f), 0.0f);
    _camRotX = transform().eulerAngles().x * kDegToRad;
    _distFromPlane = _camOrigin.y / std::sin(_camRotX);
    if (engine::Camera* cam = _cam.get()) RefreshFarClip(cam->orthographicSize);
    // The first view is framed for the eye alone.
    if (!board.empty() && !engine::AppServices::unwatched()) {
        FrameStart();
        _camOrigin = transform().position();
    }
}

void CameraController::Update() {
    // Nobody watches: nobody moves the view either, and the frame loop never calls again.
    if (engine::AppServices::unwatched()) return Component::Update();
    // A new window shape may let the view see past the board: zoom and place it again.
    if (!board.empty() && engine::Input::screenSize() != _fitScreen) ZoomCamera(0.0f);
    if (!released) return;
    if (glm::length(_velocity) < GlideStopSpeed) _velocity = engine::vec3(0.0f);
    if (IsZero(_velocity)) return;
    MoveCamera(_velocity);
    _velocity *= GlideDecay;
}

void CameraController::MoveCamera(const engine::vec3& moveDelta) {
    engine::Transform& t = transform();
    const engine::vec3 target = t.position() + moveDelta;
    const engine::vec3 fromOrigin = target - _camOrigin;

    if (IsZero(moveDelta)) {
        if (++_zeroFrameCounter == StillPansToStop) _velocity = engine::vec3(0.0f);
    } else {
        _zeroFrameCounter = 0;
        _velocity = moveDelta;
    }

    t.SetPosition(target);
    const engine::Collider* bounds = _camBounds.get();
    const engine::vec3 toBounds = bounds ? bounds->ClosestPoint(target) - target : engine::vec3(0.0f);
    // Inside the volume the way back to the origin starts inside it, and such a ray hits nothing.
    // Outside: back onto the surface at its point nearest to the target, so the view slides along it.
    engine::RaycastHit hit;
    if (!IsZero(toBounds) && bounds->Raycast(engine::Ray(target, toBounds), hit, glm::length(fromOrigin)))
        t.SetPosition(hit.point);
    KeepOverBoard();
}

void CameraController::ZoomCamera(float delta) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    const float size = std::clamp(cam->orthographicSize - delta, minZoom, std::max(minZoom, LargestSize()));
    cam->orthographicSize = size;
    if (engine::GameObject* listener = audioListenerObject.get()) {
        engine::Transform& lt = listener->transform();
        const engine::vec3 p = lt.position();
        lt.SetPosition(engine::vec3(p.x, size, p.z));
    }
    RefreshFarClip(size);
    KeepOverBoard();
}

void CameraController::RefreshFarClip(float size) {
    engine::Camera* cam = Cam();
    // Far enough to reach the board at the top edge of the view, plus a unit.
    if (cam) cam->farClipPlane = _distFromPlane + size / std::tan(_camRotX) + 1.0f;
}

void CameraController::CenterOn(const engine::vec3& boardPoint) {
    const engine::vec3 middle = ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
    MoveCamera(engine::vec3(boardPoint.x - middle.x, 0.0f, boardPoint.z - middle.z));
    _velocity = engine::vec3(0.0f);
    released = false;
}

void CameraController::PanAlongScreen(const engine::vec2& direction, float seconds) {
    const engine::Camera* cam = Cam();
    if (!cam || glm::length(direction) < kEqualEpsilon) return;
    // The screen's right and up, laid flat on the board.
    engine::vec3 right = transform().right(), up = transform().up();
    right.y = 0.0f;
    up.y = 0.0f;
    if (glm::length(right) > kEqualEpsilon) right = glm::normalize(right);
    if (glm::length(up) > kEqualEpsilon) up = glm::normalize(up);
    const float step = KeyPanSpeed * cam->orthographicSize * seconds;
    MoveCamera((right * direction.x + up * direction.y) * step);
    _velocity = engine::vec3(0.0f);
}

void CameraController::ZoomCameraToward(float delta, const engine::vec2& screen) {
    if (delta == 0.0f) return;
    const engine::vec3 before = ScreenWorldPosition(screen);
    ZoomCamera(delta);
    const engine::vec3 after = ScreenWorldPosition(screen);
    MoveCamera(before - after);
    _velocity = engine::vec3(0.0f);
}

float CameraController::LargestSize() {
    if (board.empty()) return maxZoom;
    const engine::Camera* cam = Cam();
    const engine::vec2 screen = engine::Input::screenSize();
    if (!cam || cam->orthographicSize <= 0.0f) return maxZoom;
    if (screen != _fitScreen) {
        // The view's outline grows with the size about its middle.
        BoardFraming::Shape unit = ViewShape();
        for (engine::vec2& p : unit) p /= cam->orthographicSize;
        _fitSize = board.LargestFit(unit, minZoom, maxZoom);
        _fitScreen = screen;
    }
    return _fitSize;
}

BoardFraming::Shape CameraController::ViewShape() const {
    const auto corners = ViewCorners();
    const engine::vec3 middle = ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
    BoardFraming::Shape shape;
    for (size_t i = 0; i < corners.size(); ++i)
        shape[i] = engine::vec2(corners[i].x - middle.x, corners[i].z - middle.z);
    return shape;
}

const std::vector<engine::vec2>& CameraController::Region() {
    const BoardFraming::Shape shape = ViewShape();
    bool same = !_region.empty();
    for (size_t i = 0; i < shape.size() && same; ++i) same = glm::length(shape[i] - _regionShape[i]) < 1e-4f;
    if (!same) {
        _region = board.Region(shape);
        _regionShape = shape;
    }
    return _region;
}

void CameraController::KeepOverBoard() {
    if (board.empty()) return;
    const engine::Camera* cam = Cam();
    // Looking along the board (or away from it) the view has no outline on it.
    if (!cam || glm::dot(transform().forward(), engine::vec3(0.0f, -1.0f, 0.0f)) < kEqualEpsilon) return;
    const engine::vec3 middle = ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
    const engine::vec2 at(middle.x, middle.z);
    const engine::vec2 to = BoardFraming::Closest(Region(), at);
    if (glm::length(to - at) > kEqualEpsilon)
        transform().SetPosition(transform().position() + engine::vec3(to.x - at.x, 0.0f, to.y - at.y));
}

bool CameraController::GoodStart(const engine::vec3& focus, const std::vector<engine::Rect>& corners) const {
    const engine::Camera* cam = Cam();
    const engine::vec2 screen = engine::Input::screenSize();
    // A mark's half size in pixels: the tilt shortens it upwards.
    const float across = startMarkRadius * screen.y / (2.0f * cam->orthographicSize);
    const engine::vec2 half(across, across * std::abs(std::sin(_camRotX)));
    auto onScreen = [&](const engine::vec3& mark) {
        const engine::vec3 p = cam->WorldToScreenPoint(mark);
        return engine::vec2(p.x, screen.y - p.y);  // the widgets' rectangles count from the top
    };
    const engine::vec2 seen = onScreen(focus);
    if (glm::any(glm::lessThan(seen, half)) || glm::any(glm::greaterThan(seen, screen - half))) return false;
    for (const engine::vec3& mark : startMarks) {
        const engine::vec2 at = onScreen(mark);
        for (const engine::Rect& r : corners)
            if (at.x + half.x > r.x && at.x - half.x < r.xMax() && at.y + half.y > r.y && at.y - half.y < r.yMax())
                return false;
    }
    return true;
}

void CameraController::FrameStart() {
    engine::Camera* cam = Cam();
    if (!cam) return;
    const engine::vec3 middle = ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
    const engine::vec2 wanted(middle.x, middle.z);
    ZoomCamera(0.0f);  // no larger than the board allows on this window, and over it
    if (startMarks.empty()) return;
    // The camera was placed over the player's base: the mark nearest to where it looks.
    engine::vec3 focus = startMarks.front();
    for (const engine::vec3& mark : startMarks)
        if (glm::length(engine::vec2(mark.x, mark.z) - wanted) < glm::length(engine::vec2(focus.x, focus.z) - wanted))
            focus = mark;
    std::vector<engine::Rect> corners;
    for (const auto& widget : hudCorners)
        if (engine::GameObject* object = widget.get(); object && object->activeInHierarchy())
            corners.push_back(engine::RectTransform::Of(*object)->GetScreenRect());
    if (GoodStart(focus, corners)) return;

    // The nearest place to the wanted one where it all holds, zoomed in a step at a time while none does.
    engine::Transform& t = transform();
    const engine::vec3 framedPosition = t.position();
    const float framedSize = cam->orthographicSize;
    const engine::vec3 atWanted = framedPosition + engine::vec3(wanted.x, 0.0f, wanted.y) -
                                  ScreenWorldPosition(engine::Input::screenSize() * 0.5f);
    constexpr float kStep = 0.25f, kZoomStep = 0.25f;
    for (float size = framedSize; size >= minZoom; size -= kZoomStep) {
        cam->orthographicSize = size;
        // The middles of views over the board that hold the focus whole: the region, cut to the view's
        // outline shrunk by the mark's radius (a little more, for rounding) and laid around the focus.
        const BoardFraming::Shape shape = ViewShape();
        const engine::vec2 across = glm::normalize(shape[1] - shape[0]), up = glm::normalize(shape[3] - shape[0]);
        const float r = startMarkRadius * 1.02f;
        const std::vector<engine::vec2> holding{engine::vec2(focus.x, focus.z) + shape[0] + (across + up) * r,
                                                engine::vec2(focus.x, focus.z) + shape[1] + (-across + up) * r,
                                                engine::vec2(focus.x, focus.z) + shape[2] + (-across - up) * r,
                                                engine::vec2(focus.x, focus.z) + shape[3] + (across - up) * r};
        const std::vector<engine::vec2> allowed = BoardFraming::Clip(Region(), holding);
        if (allowed.size() < 3) continue;
        std::vector<engine::vec2> places(allowed);
        places.push_back(BoardFraming::Closest(allowed, wanted));
        engine::vec2 lo = allowed.front(), hi = allowed.front();
        for (const engine::vec2& p : allowed) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (float x = lo.x; x <= hi.x; x += kStep)
            for (float z = lo.y; z <= hi.y; z += kStep)
                if (const engine::vec2 p(x, z); BoardFraming::Closest(allowed, p) == p) places.push_back(p);
        std::stable_sort(places.begin(), places.end(), [&](const engine::vec2& a, const engine::vec2& b) {
            return glm::length(a - wanted) < glm::length(b - wanted);
        });
        for (const engine::vec2& p : places) {
            t.SetPosition(atWanted + engine::vec3(p.x - wanted.x, 0.0f, p.y - wanted.y));
            if (GoodStart(focus, corners)) {
                ZoomCamera(0.0f);
                return;
            }
        }
    }
    t.SetPosition(framedPosition);
    cam->orthographicSize = framedSize;
    ZoomCamera(0.0f);
}

std::array<engine::vec3, 4> CameraController::ViewCorners() const {
    const engine::vec2 s = engine::Input::screenSize();
    return {ScreenWorldPosition(engine::vec2(0.0f)), ScreenWorldPosition(engine::vec2(s.x, 0.0f)),
            ScreenWorldPosition(s), ScreenWorldPosition(engine::vec2(0.0f, s.y))};
}

engine::vec3 CameraController::ScreenWorldPosition(const engine::vec2& screen) const {
    const engine::Camera* cam = Cam();
    if (!cam) return engine::vec3(0.0f);
    const engine::Ray ray = cam->ScreenPointToRay(screen);
    float enter = 0.0f;
    if (_worldPlane.Raycast(ray, enter)) return ray.GetPoint(enter);
    return engine::vec3(0.0f);
}

engine::vec3 CameraController::MouseWorldPosition() const {
    return ScreenWorldPosition(engine::Input::mousePosition());
}

engine::vec3 CameraController::TouchWorldPosition(int num) const {
    if (num < 0 || num >= engine::Input::touchCount()) return engine::vec3(0.0f);
    return ScreenWorldPosition(engine::Input::GetTouch(num).position);
}

}  // namespace Controller
