/*
 * Checks how a camera turns world points into pixels and back, and which cameras the engine finds.
 * Points are projected with WorldToScreenPoint and returned through a ray or ScreenToWorldPoint,
 * and the same pixels are worked out from the matrices as a second opinion. A screen point carries
 * its distance along the view in z, and its x and y count from the bottom left. The window starts
 * at 800 by 450 for each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "support/Headless.h"

using namespace engine;

namespace {

void ExpectNear(const vec3& a, const vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
protected:
    // The match camera: orthographic, pitched down over the board.
    Camera* MakeCamera(bool orthographic, vec3 position, vec3 euler) {
        // Each call builds a new scene in place of the last, so a camera from an earlier call must
        // not be used any more.
        Camera* cam = nullptr;
        h.Build([&](Scene& s) {
            GameObject* go = s.CreateGameObject("Cam");
            go->transform().SetPosition(position);
            go->transform().SetEulerAngles(euler);
            cam = go->AddComponent<Camera>();
            cam->orthographic = orthographic;
            cam->orthographicSize = 5.0f;
            cam->fieldOfView = 60.0f;
            cam->nearClipPlane = 0.3f;
            cam->farClipPlane = 100.0f;
        });
        return cam;
    }
    support::Headless h{vec2(800.0f, 450.0f)};
};

const std::vector<vec3> kBoardPoints = {
    {0, 0, 0}, {3, 0, 2}, {-6, 0, 7}, {2.5f, 1.5f, -1}, {-1, 0.2f, 12}, {8, 0, 4},
};

TEST_F(CameraTest, OrthographicScreenPointAndRayRoundTrip) {
    Camera* cam = MakeCamera(true, vec3(0, 12, -10), vec3(50, 20, 0));
    for (const vec3& p : kBoardPoints) {
        const vec3 s = cam->WorldToScreenPoint(p);
        const Ray ray = cam->ScreenPointToRay(vec2(s));
        // Every ray of an orthographic camera runs along its view, from the near plane.
        ExpectNear(ray.direction, cam->transform().forward(), 1e-5f, "direction");
        // The ray starts at the near plane while s.z is measured from the camera, so the distance
        // along the ray is shorter by nearClipPlane.
        ExpectNear(ray.GetPoint(s.z - cam->nearClipPlane), p, 1e-3f, "ray");
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "screen to world");
    }
}

TEST_F(CameraTest, PerspectiveScreenPointAndRayRoundTrip) {
    Camera* cam = MakeCamera(false, vec3(1, 8, -12), vec3(30, -15, 0));
    for (const vec3& p : kBoardPoints) {
        const vec3 s = cam->WorldToScreenPoint(p);
        const Ray ray = cam->ScreenPointToRay(vec2(s));
        const vec3 eye = cam->transform().position();
        // The ray passes through the point: its direction is the eye-to-point direction.
        ExpectNear(ray.direction, glm::normalize(p - eye), 1e-4f, "direction");
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "screen to world");
        // Depth is the part of the eye-to-point vector that runs along the view, not its length,
        // so points off the axis have a smaller depth than distance.
        EXPECT_NEAR(s.z, glm::dot(p - eye, cam->transform().forward()), 1e-3f);
    }
}

TEST_F(CameraTest, ViewEdgesLandOnScreenEdges) {
    // Unturned camera at the origin: looks along +z with x to the right (left-handed).
    Camera* cam = MakeCamera(true, vec3(0), vec3(0));
    // orthographicSize is half the height of the view; the width follows from the aspect, 5 * 800
    // / 450 = 8.89 units to each side.
    const float halfW = 5.0f * 800.0f / 450.0f;
    ExpectNear(cam->WorldToScreenPoint(vec3(0, 0, 4)), vec3(400, 225, 4), 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint(vec3(halfW, 5, 4)), vec3(800, 450, 4), 1e-3f, "top right");
    ExpectNear(cam->WorldToScreenPoint(vec3(-halfW, -5, 4)), vec3(0, 0, 4), 1e-3f, "bottom left");

    cam->orthographic = false;
    // fieldOfView is the full vertical angle, so half of 60 degrees reaches the top edge: 10 units
    // away that is 5.77 up, and 10.26 to the side.
    const float t = std::tan(30.0f * math::kDeg2Rad);
    ExpectNear(cam->WorldToScreenPoint(vec3(0, 10 * t, 10)), vec3(400, 450, 10), 1e-2f, "fov top");
    ExpectNear(cam->WorldToScreenPoint(vec3(-10 * t * 800 / 450, 0, 10)), vec3(0, 225, 10), 1e-2f, "fov left");
}

TEST_F(CameraTest, MatricesAgreeWithTheProjectionFunctions) {
    for (const bool ortho : {true, false}) {
        Camera* cam = MakeCamera(ortho, vec3(2, 10, -9), vec3(45, 30, 0));
        const mat4 vp = cam->projectionMatrix() * cam->viewMatrix();
        for (const vec3& p : kBoardPoints) {
            const vec4 clip = vp * vec4(p, 1.0f);
            // The divide by w matters for perspective, where w grows with depth. The result runs
            // from -1 to 1 across the view, so 0 lands on pixel 400 of 800.
            const vec3 ndc = vec3(clip) / clip.w;
            const vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 800.0f, s.x, 1e-2f) << (ortho ? "ortho" : "persp");
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 450.0f, s.y, 1e-2f) << (ortho ? "ortho" : "persp");
            EXPECT_GT(ndc.z, -1.0f);  // between the clip planes
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST_F(CameraTest, TargetTextureAndViewportRectDefineThePixels) {
    Camera* cam = MakeCamera(true, vec3(0, 20, 0), vec3(90, 0, 0));
    cam->targetTexture = std::make_shared<RenderTexture>(300, 300);
    // The minimap's texture, whatever the window is.
    Input::SetScreenSize(vec2(1600, 900));
    ExpectNear(cam->WorldToScreenPoint(vec3(0)), vec3(150, 150, 20), 1e-3f, "texture centre");
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);

    cam->targetTexture.reset();
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);  // the right half of the screen
    // The rect is in fractions of the screen: half of 1600 gives x 800 and width 800, so the
    // centre lies at 800 + 400 = 1200.
    EXPECT_EQ(cam->pixelRect(), Rect(800, 0, 800, 900));
    ExpectNear(cam->WorldToScreenPoint(vec3(0)), vec3(1200, 450, 20), 1e-3f, "half screen centre");
    const Ray r = cam->ScreenPointToRay(vec2(1200, 450));
    ExpectNear(r.GetPoint(20 - cam->nearClipPlane), vec3(0), 1e-3f, "half screen ray");
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera *tagged = nullptr, *named = nullptr;
    h.Build([&](Scene& s) {
        s.CreateGameObject("Minimap")->AddComponent<Camera>();
        named = s.CreateGameObject("MainCamera")->AddComponent<Camera>();
        GameObject* g = s.CreateGameObject("Match camera");
        g->tag = "MainCamera";
        tagged = g->AddComponent<Camera>();
    });
    EXPECT_EQ(Camera::main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(), named);  // the name stands in for the tag
    named->gameObject().SetActive(false);
    // The minimap camera is still enabled, but it has neither the tag nor the name, so it does not
    // count.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AllCamerasAreInDepthOrder) {
    Camera *a = nullptr, *b = nullptr, *c = nullptr;
    h.Build([&](Scene& s) {
        a = s.CreateGameObject("a")->AddComponent<Camera>();
        b = s.CreateGameObject("b")->AddComponent<Camera>();
        c = s.CreateGameObject("c")->AddComponent<Camera>();
    });
    a->depth = 1;
    b->depth = -1;
    // c keeps its default depth, which lies between -1 and 1; creation order would have given a,
    // b, c.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c, a}));
}

}  // namespace
