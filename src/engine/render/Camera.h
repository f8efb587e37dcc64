#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

namespace engine {

class RenderTexture;

// A view of the scene, orthographic or perspective. It looks along its transform's +z with +y up
// (the engine's left-handed frame); the transform's scale is ignored.
// Pixel coordinates have their origin at the bottom-left of the screen, or of targetTexture when the
// camera renders into one. Viewport coordinates run from 0 to 1 over the camera's rect.
class Camera : public Component {
public:
    enum class ClearFlags { SolidColor, Depth, Nothing };
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalized viewport within the target
    std::shared_ptr<RenderTexture> targetTexture;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;    // cameras draw in ascending depth
    int cullingMask = -1;  // one bit per layer
    // Renderers whose bounds span fewer pixels than this are not drawn: a small picture of a big scene
    // need not pay for what would show as a speck. 0 draws everything.
    float minimumPixelSize = 0.0f;
    // A camera that renders into a texture may refresh it only every this many frames (its first picture
    // at once): a picture that hardly changes need not cost every frame. The screen's cameras draw every
    // frame.
    int renderEvery = 1;

    // The enabled camera tagged (or else named) "MainCamera": active scene first, then the objects that
    // outlive loads. Null when there is none.
    static Camera* main();
    // Every enabled camera of the running scenes, in ascending depth (creation order on ties).
    static std::vector<Camera*> allCameras();

    // The target's size in pixels: the screen (Input::screenSize) or the target texture.
    vec2 targetSize() const;
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
    // Pixels a world unit spans at `distance` in front of the camera (any distance when orthographic).
    float PixelsPerUnit(float distance) const;

    // World to camera: camera space has x right, y up, z along the view.
    mat4 viewMatrix() const;
    // Camera space to GL clip space (depth -1 at the near plane, +1 at the far plane).
    mat4 projectionMatrix() const;

    // x, y in pixels; z is the distance in front of the camera along its view.
    vec3 WorldToScreenPoint(const vec3& world) const;
    vec3 WorldToViewportPoint(const vec3& world) const;
    // z is the distance in front of the camera.
    vec3 ScreenToWorldPoint(const vec3& screen) const;
    vec3 ViewportToWorldPoint(const vec3& viewport) const;
    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(const vec2& screen) const;
    Ray ViewportPointToRay(const vec2& viewport) const;

private:
    vec2 ScreenToViewport(const vec2& screen) const;
};

}  // namespace engine
