#include "control/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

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
}

void CameraController::Update() {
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

    const engine::Collider* bounds = _camBounds.get();
    if (!bounds) {
        t.SetPosition(target);
        return;
    }
    const engine::vec3 toBounds = bounds->ClosestPoint(target) - target;
    // Inside the volume the way back to the origin starts inside it, and such a ray hits nothing.
    if (IsZero(toBounds)) {
        t.SetPosition(target);
        return;
    }
    // Outside: back onto the surface at its point nearest to the target, so the view slides along it.
    engine::RaycastHit hit;
    if (bounds->Raycast(engine::Ray(target, toBounds), hit, glm::length(fromOrigin)))
        t.SetPosition(hit.point);
    else
        t.SetPosition(target);
}

void CameraController::ZoomCamera(float delta) {
    engine::Camera* cam = Cam();
    if (!cam) return;
    const float size = std::clamp(cam->orthographicSize - delta, minZoom, maxZoom);
    cam->orthographicSize = size;
    if (engine::GameObject* listener = audioListenerObject.get()) {
        engine::Transform& lt = listener->transform();
        const engine::vec3 p = lt.position();
        lt.SetPosition(engine::vec3(p.x, size, p.z));
    }
    RefreshFarClip(size);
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
