/*
 * Converts between three spaces: pointer pixels measured from the bottom-left, overlay pixels
 * measured from the top-left, and points on the board plane y = 0. A press or drag goes through
 * BoardPoint to the camera rig, while OnGUI goes the other way, projecting the rig's view corners
 * through OverlayPixel into a bounding rectangle. Both directions use the minimap camera's axes
 * and orthographic size, so a change to one mapping must be matched in the other.
 */
#include "control/MinimapNavigation.h"

#include <algorithm>

#include "control/CameraController.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/RectTransform.h"

namespace Controller {

engine::vec3 MinimapNavigation::BoardPoint(const engine::vec2& pointer) {
    const engine::Camera* cam = minimapCam.get();
    engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
    if (!cam || !rect) return engine::vec3(0.0f);
    const engine::Rect r = rect->GetScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return engine::vec3(0.0f);
    // Fractions across the picture, from its bottom-left, to the camera's view of the board.
    const float u = (pointer.x - r.x) / r.width;
    // The rectangle counts y downwards and the pointer upwards, hence the two flips. On a screen
    // 1000 high with the rectangle at y 100 and 200 high, a pointer y of 800 is 200 from the top
    // and gives v = 0.5; 900 gives v = 1, the top edge.
    const float v = 1.0f - ((engine::Input::screenSize().y - pointer.y) - r.y) / r.height;
    const engine::Transform& t = cam->transform();
    const float size = cam->orthographicSize;
    const engine::vec3 p = t.position() + t.right() * ((u - 0.5f) * 2.0f * size) + t.up() * ((v - 0.5f) * 2.0f * size);
    const engine::vec3 f = t.forward();
    // A view direction almost level with the board would make the division below blow up, so the
    // point is dropped straight down instead.
    if (std::abs(f.y) < 1e-4f) return engine::vec3(p.x, 0.0f, p.z);
    // Slides along the view direction to y = 0: from p.y = 50 with f.y = -1 the factor is -50,
    // which moves the point 50 units forward.
    return p - f * (p.y / f.y);
}

engine::vec2 MinimapNavigation::OverlayPixel(const engine::vec3& board) {
    const engine::Camera* cam = minimapCam.get();
    engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
    if (!cam || !rect) return engine::vec2(0.0f);
    const engine::Rect r = rect->GetScreenRect();
    const engine::Transform& t = cam->transform();
    const float size = cam->orthographicSize;
    const engine::vec3 d = board - t.position();
    // Only the offsets along the camera's right and up axes count, so depth along the view drops
    // out. An offset of zero gives 0.5, the middle of the picture.
    const float u = glm::dot(d, t.right()) / (2.0f * size) + 0.5f;
    const float v = glm::dot(d, t.up()) / (2.0f * size) + 0.5f;
    return {r.x + u * r.width, r.y + (1.0f - v) * r.height};
}

engine::Rect MinimapNavigation::ViewOutline() {
    CameraController* camera = rig.get();
    if (!camera) return {};
    // Starts inside out, so the first corner replaces both bounds.
    engine::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::vec3& corner : camera->ViewCorners()) {
        const engine::vec2 q = OverlayPixel(corner);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // Kept on the picture: a view reaching past the board shows as far as the minimap goes.
    engine::RectTransform* rect = engine::RectTransform::Of(gameObject());
    const engine::Rect r = rect->GetScreenRect();
    // A view wholly beyond one side has both bounds clamped to the same edge. The outline then has
    // no width or height, and OnGUI draws nothing.
    lo = glm::clamp(lo, r.min(), r.max());
    hi = glm::clamp(hi, r.min(), r.max());
    return engine::Rect::MinMax(lo.x, lo.y, hi.x, hi.y);
}

void MinimapNavigation::MoveTo(const engine::vec2& pointer) {
    if (CameraController* camera = rig.get()) camera->CenterOn(BoardPoint(pointer));
}

bool MinimapNavigation::Covered() {
    // The overlay pass draws over every canvas; a window of a canvas above the minimap must hide the outline.
    const engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const engine::vec2 middle = engine::RectTransform::Of(gameObject())->GetScreenRect().center();
    const auto hits = events->RaycastAll(engine::vec2(middle.x, engine::Input::screenSize().y - middle.y));
    // Only the first hit decides: nothing hit, or something within the minimap's own hierarchy,
    // leaves the outline visible.
    return !hits.empty() && !hits.front().gameObject->transform().IsChildOf(&transform());
}

void MinimapNavigation::OnGUI() {
    // The outline is drawn for the eye alone: in a run nobody watches, never called again.
    if (engine::AppServices::unwatched()) return Component::OnGUI();
    if (Covered()) return;
    const engine::Rect o = ViewOutline();
    if (o.width <= 0.0f || o.height <= 0.0f) return;
    const float w = outlineWidth;
    engine::GUI::DrawTexture(engine::Rect(o.x, o.y, o.width, w), nullptr, outlineColor);
    // The bottom and right bars are moved in by their own thickness, so the outline stays inside
    // the rectangle.
    engine::GUI::DrawTexture(engine::Rect(o.x, o.yMax() - w, o.width, w), nullptr, outlineColor);
    engine::GUI::DrawTexture(engine::Rect(o.x, o.y, w, o.height), nullptr, outlineColor);
    engine::GUI::DrawTexture(engine::Rect(o.xMax() - w, o.y, w, o.height), nullptr, outlineColor);
}

}  // namespace Controller
