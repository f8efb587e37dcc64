/*
 * Finds the scenes' enabled cameras and converts between world, viewport and pixel space for one
 * of them. Pixel conversions go through the viewport: a screen point is first mapped out of
 * pixelRect, then ViewportToWorldPoint undoes the projection, and rays are built on that. Sizes
 * and aspect are worked out from the target at each call, so results follow a resized screen or
 * texture with nothing to invalidate.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// A null scene gives an empty list, so main() need not check whether there is an active scene.
std::vector<Camera*> EnabledCameras(Scene* scene) {
    std::vector<Camera*> out;
    if (!scene) return out;
    for (Camera* c : scene->FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace

Camera* Camera::main() {
    const std::vector<Scene*> scenes = {SceneManager::GetActiveScene(), &SceneManager::persistentScene()};
    for (Scene* s : scenes)
        for (Camera* c : EnabledCameras(s))
            if (c->gameObject().tag == kMainCameraTag) return c;
    // Names are tried only after tags have failed in both scenes, so a tagged camera in the
    // persistent scene beats a merely named one in the active scene.
    for (Scene* s : scenes)
        for (Camera* c : EnabledCameras(s))
            if (c->gameObject().name == kMainCameraTag) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Scene* s : SceneManager::runningScenes())
        for (Camera* c : EnabledCameras(s)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

vec2 Camera::targetSize() const {
    if (targetTexture) return vec2(static_cast<float>(targetTexture->width), static_cast<float>(targetTexture->height));
    return Input::screenSize();
}

Rect Camera::pixelRect() const {
    const vec2 size = targetSize();
    // The viewport is clipped to the target, as the GPU would.
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    // Edges are clamped, not the size: a rect from -0.5 to 0.5 on a target 200 pixels high covers
    // pixels 0 to 100.
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect::MinMax(x0 * size.x, y0 * size.y, x1 * size.x, y1 * size.y);
}

float Camera::PixelsPerUnit(float distance) const {
    // The view's height in world units at that distance: about 11.5 for 60 degrees at distance 10.
    // In perspective, distances short of the near plane, negative ones too, count as the near
    // plane.
    const float span = orthographic
                           ? 2.0f * orthographicSize
                           : 2.0f * std::max(distance, nearClipPlane) * std::tan(glm::radians(fieldOfView) * 0.5f);
    return span > 0.0f ? pixelHeight() / span : 0.0f;
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty viewport answers 1, which keeps divisions by the aspect finite.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const mat4 camToWorld = glm::translate(mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camToWorld);
}

mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Worked in camera space rather than through the matrices, so that points on the camera's plane and
// far-away points keep their precision; the matrices give the same answer.
vec3 Camera::WorldToViewportPoint(const vec3& world) const {
    const Transform& t = transform();
    const vec3 p = glm::inverse(t.rotation()) * (world - t.position());
    float x, y;
    if (orthographic) {
        x = p.x / (orthographicSize * aspect());
        y = p.y / orthographicSize;
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        // A point on the camera's plane has no projection; keep the answer finite.
        const float z = std::abs(p.z) > 1e-20f ? p.z : 1e-20f;
        x = p.x / (z * tanHalf * aspect());
        y = p.y / (z * tanHalf);
    }
    // z is negative behind the camera. In perspective x and y are then mirrored through the
    // centre, so the sign of z has to be checked before they are used.
    return vec3(0.5f + 0.5f * x, 0.5f + 0.5f * y, p.z);
}

vec3 Camera::WorldToScreenPoint(const vec3& world) const {
    const vec3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

vec3 Camera::ViewportToWorldPoint(const vec3& viewport) const {
    const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f, z = viewport.z;
    vec3 local;
    if (orthographic) {
        local = vec3(x * orthographicSize * aspect(), y * orthographicSize, z);
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        // Perspective offsets grow with z, so z = 0 gives the camera's own position whatever x and
        // y are.
        local = vec3(x * z * tanHalf * aspect(), y * z * tanHalf, z);
    }
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

vec2 Camera::ScreenToViewport(const vec2& screen) const {
    const Rect r = pixelRect();
    // An empty viewport maps to 0 rather than dividing by zero.
    return vec2(r.width > 0.0f ? (screen.x - r.x) / r.width : 0.0f,
                r.height > 0.0f ? (screen.y - r.y) / r.height : 0.0f);
}

vec3 Camera::ScreenToWorldPoint(const vec3& screen) const {
    const vec2 v = ScreenToViewport(vec2(screen));
    return ViewportToWorldPoint(vec3(v, screen.z));
}

Ray Camera::ViewportPointToRay(const vec2& viewport) const {
    const vec3 nearPoint = ViewportToWorldPoint(vec3(viewport, nearClipPlane));
    // Orthographic rays all run along forward. Perspective rays spread from the camera's position,
    // so there the near point minus that position is the direction.
    if (orthographic) return Ray(nearPoint, transform().forward());
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const vec2& screen) const { return ViewportPointToRay(ScreenToViewport(screen)); }

}  // namespace engine
