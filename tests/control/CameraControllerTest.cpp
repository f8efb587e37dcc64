#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "control/CameraController.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/Headless.h"

namespace {

using Controller::CameraController;
using engine::vec2;
using engine::vec3;

void ExpectNear(const vec3& a, const vec3& b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The match camera alone: pitched 45 degrees, 10 above the board and 10 behind the origin, inside a box.
class CameraControllerTest : public testing::Test {
protected:
    struct Rig {
        vec3 position{0.0f, 10.0f, -10.0f};
        float pitch = 45.0f;
        float size = 4.0f;
        vec3 boundsMin{-8.0f, 0.0f, -18.0f};
        vec3 boundsMax{8.0f, 30.0f, 6.0f};
        bool bounded = true;
        std::vector<vec2> board;  // none: only the box
    };

    CameraController* Build() { return Build(Rig{}); }
    CameraController* Build(const Rig& r) {
        h.Build([&](engine::Scene& s) {
            engine::GameObject* cameraObject = s.CreateGameObject("Main Camera");
            cameraObject->transform().SetPosition(r.position);
            cameraObject->transform().SetEulerAngles(vec3(r.pitch, 0.0f, 0.0f));
            _cam = cameraObject->AddComponent<engine::Camera>();
            _cam->orthographic = true;
            _cam->orthographicSize = r.size;
            _listener = s.CreateGameObject("Listener", &cameraObject->transform());
            _listener->AddComponent<engine::AudioListener>();
            _rig = cameraObject->AddComponent<CameraController>();
            _rig->audioListenerObject = _listener;
            if (!r.board.empty()) _rig->board = Controller::BoardFraming(r.board, 0.25f);
            if (r.bounded) {
                engine::GameObject* bounds = s.CreateGameObject("Bounds");
                bounds->transform().SetPosition((r.boundsMin + r.boundsMax) * 0.5f);
                auto* box = bounds->AddComponent<engine::BoxCollider>();
                box->size = r.boundsMax - r.boundsMin;
                box->SetEnabled(false);
                _rig->camBounds = bounds;
            }
        });
        h.Step();  // the rig's first frame
        return _rig;
    }

    vec3 CameraPosition() const { return _cam->transform().position(); }

    support::Headless h;
    engine::Camera* _cam = nullptr;
    engine::GameObject* _listener = nullptr;
    CameraController* _rig = nullptr;
};

TEST_F(CameraControllerTest, FirstFrameTakesOriginPitchAndFarClip) {
    Build();
    ExpectNear(_rig->_camOrigin, vec3(0.0f, 10.0f, -10.0f), 1e-5f);
    EXPECT_NEAR(_rig->_camRotX, 45.0f * 0.017453292f, 1e-5f);
    EXPECT_NEAR(_rig->_distFromPlane, 10.0f / std::sin(0.785398163f), 1e-4f);
    // Reaches the board at the view's top edge plus a unit.
    EXPECT_NEAR(_cam->farClipPlane, _rig->_distFromPlane + 4.0f / 1.0f + 1.0f, 1e-4f);
}

TEST_F(CameraControllerTest, ZoomStaysWithinItsLimitsAndKeepsListenerAndFarClipInStep) {
    struct Case {
        float start, delta, expected;
    };
    const Case cases[] = {
        {4.0f, 1.0f, 3.0f},     // positive zooms in
        {4.0f, -2.5f, 6.5f},    // negative zooms out
        {4.0f, 10.0f, 1.0f},    // clamped to minZoom
        {4.0f, -10.0f, 10.0f},  // clamped to maxZoom
        {0.5f, 0.0f, 1.0f},     // even a still wheel pulls a size outside the limits back in
        {4.0f, 0.0f, 4.0f},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " delta " << c.delta);
        _cam->orthographicSize = c.start;
        _cam->farClipPlane = 999.0f;
        _listener->transform().SetPosition(vec3(2.0f, 50.0f, -3.0f));
        _rig->ZoomCamera(c.delta);
        EXPECT_FLOAT_EQ(_cam->orthographicSize, c.expected);
        // The listener keeps its x and z and takes the size as its height; a zero delta refreshes both too.
        ExpectNear(_listener->transform().position(), vec3(2.0f, c.expected, -3.0f), 1e-5f);
        EXPECT_NEAR(_cam->farClipPlane, _rig->_distFromPlane + c.expected + 1.0f, 1e-4f);
    }
}

TEST_F(CameraControllerTest, BoardPointUnderThePointer) {
    struct Case {
        float pitch;
        vec2 pixel;
        bool onBoard;
        vec3 expected;
    };
    const Case cases[] = {
        {45.0f, {400.0f, 225.0f}, true, {0.0f, 0.0f, 0.0f}},
        // 100 pixels right at 450 pixels for 8 units: 16/9 units across.
        {45.0f, {500.0f, 225.0f}, true, {100.0f * 8.0f / 450.0f, 0.0f, 0.0f}},
        {0.0f, {400.0f, 225.0f}, false, {}},    // rays parallel to the board
        {-30.0f, {400.0f, 225.0f}, false, {}},  // looking up: the plane lies behind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        Rig r;
        r.pitch = c.pitch;
        Build(r);
        h.Queue({.mouse = c.pixel});
        h.Step();
        const vec3 p = _rig->MouseWorldPosition();
        if (c.onBoard)
            ExpectNear(p, c.expected, 1e-3f);
        else
            EXPECT_EQ(p, vec3(0.0f));
        EXPECT_EQ(_rig->TouchWorldPosition(0), vec3(0.0f)) << "no touch is down";
        engine::Touch touch;
        touch.position = c.pixel;
        h.Touches({touch});
        h.Step();
        ExpectNear(_rig->TouchWorldPosition(0), p, 1e-5f);
    }
}

TEST_F(CameraControllerTest, GlideDecaysPerFrameUntilTooSlow) {
    Build();
    const vec3 v(0.1f, 0.0f, 0.05f);
    _rig->MoveCamera(v);
    _rig->released = true;
    std::vector<vec3> steps;
    for (int i = 0; i < 40; ++i) {
        const vec3 before = CameraPosition();
        h.Step();
        steps.push_back(CameraPosition() - before);
    }
    // v, 0.9 v, 0.81 v, ... while longer than 0.01: 0.1118 * 0.9^k < 0.01 first at k = 23.
    const float speed = glm::length(v);
    int moving = 0;
    while (moving < static_cast<int>(steps.size()) && glm::length(steps[static_cast<size_t>(moving)]) > 0.0f) ++moving;
    EXPECT_EQ(moving, static_cast<int>(std::ceil(std::log(0.01 / speed) / std::log(0.9))));
    for (int k = 0; k < moving; ++k)
        ExpectNear(steps[static_cast<size_t>(k)], v * std::pow(0.9f, static_cast<float>(k)), 1e-5f);
    for (size_t k = static_cast<size_t>(moving); k < steps.size(); ++k) EXPECT_EQ(steps[k], vec3(0.0f));
    EXPECT_EQ(_rig->_velocity, vec3(0.0f));
    EXPECT_TRUE(_rig->released) << "stays set after the glide ends";
}

TEST_F(CameraControllerTest, NoGlideWhileHeldOrAfterThreeStillPans) {
    struct Case {
        int stillPans;
        bool released;
        bool glides;
    };
    const Case cases[] = {{0, true, true}, {2, true, true}, {3, true, false}, {4, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stillPans << " still pans, released " << c.released);
        Build();
        _rig->MoveCamera(vec3(0.2f, 0.0f, 0.0f));
        for (int i = 0; i < c.stillPans; ++i) _rig->MoveCamera(vec3(0.0f));
        _rig->released = c.released;
        const vec3 before = CameraPosition();
        h.Step();
        if (c.glides)
            ExpectNear(CameraPosition() - before, vec3(0.2f, 0.0f, 0.0f), 1e-5f);
        else
            EXPECT_EQ(CameraPosition(), before);
    }
}

TEST_F(CameraControllerTest, PansSlideAlongTheBoundsAndComeBackFreely) {
    Build();
    // Inside: free.
    _rig->MoveCamera(vec3(3.0f, 0.0f, 2.0f));
    ExpectNear(CameraPosition(), vec3(3.0f, 10.0f, -8.0f), 1e-5f);
    // Across the x = 8 face, diagonally: the camera ends on the face at the point nearest the target.
    _rig->MoveCamera(vec3(7.0f, 0.0f, 1.0f));
    ExpectNear(CameraPosition(), vec3(8.0f, 10.0f, -7.0f), 1e-4f);
    // Pushing on along the edge slides along it.
    _rig->MoveCamera(vec3(2.0f, 0.0f, 3.0f));
    ExpectNear(CameraPosition(), vec3(8.0f, 10.0f, -4.0f), 1e-4f);
    // Across a corner: onto the edge where two faces meet.
    _rig->MoveCamera(vec3(5.0f, 0.0f, 20.0f));
    ExpectNear(CameraPosition(), vec3(8.0f, 10.0f, 6.0f), 1e-4f);
    // Inward again: free.
    _rig->MoveCamera(vec3(-3.0f, 0.0f, -5.0f));
    ExpectNear(CameraPosition(), vec3(5.0f, 10.0f, 1.0f), 1e-4f);
}

TEST_F(CameraControllerTest, WithoutBoundsPansAreFree) {
    Rig r;
    r.bounded = false;
    Build(r);
    _rig->MoveCamera(vec3(100.0f, 0.0f, -50.0f));
    ExpectNear(CameraPosition(), vec3(100.0f, 10.0f, -60.0f), 1e-4f);
}

// Over a 10 x 10 board around the origin on an 800 x 450 view: a view of size s is 2s x 16/9 wide and
// 2s / sin 45 deep on the board, so it keeps three quarters over the board up to s = 3.641.
TEST_F(CameraControllerTest, OverABoardTheZoomAndThePansKeepTheViewOverIt) {
    Rig r;
    r.bounded = false;
    r.board = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    Build(r);
    const float fit = std::sqrt(100.0f * std::sin(0.785398163f) / (3.0f * 800.0f / 450.0f));
    EXPECT_NEAR(_cam->orthographicSize, fit, 1e-3f) << "the authored 4 is too large for the board";
    EXPECT_NEAR(_rig->LargestSize(), fit, 1e-3f);
    EXPECT_NEAR(_rig->maxZoom, 10.0f, 1e-6f) << "the authored limit stays";

    struct Step {
        const char* what;
        float zoom;
        vec3 pan;
        float size;
        float x;  // where the camera ends across
    };
    // Zoomed in to 1.641 the view is 5.835 wide: three quarters of it over the board leave its middle
    // at most 5 + 5.835 / 4 - 5.835 / 2 = 3.541 from the board's.
    const float across = 2.0f * (fit - 2.0f) * 800.0f / 450.0f;
    const float edge = 5.0f - across * 0.25f;
    const Step steps[] = {
        {"zoomed out", -5.0f, {}, fit, 0.0f},
        {"zoomed in", 2.0f, {}, fit - 2.0f, 0.0f},
        {"pushed right", 0.0f, {100.0f, 0.0f, 0.0f}, fit - 2.0f, edge},
        {"pushed left", 0.0f, {-200.0f, 0.0f, 0.0f}, fit - 2.0f, -edge},
        {"back in", 0.0f, {1.0f, 0.0f, 0.0f}, fit - 2.0f, 1.0f - edge},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        _rig->ZoomCamera(s.zoom);
        _rig->MoveCamera(s.pan);
        EXPECT_NEAR(_cam->orthographicSize, s.size, 1e-3f);
        EXPECT_NEAR(CameraPosition().x, s.x, 0.02f);
        EXPECT_NEAR(CameraPosition().z, -10.0f, 0.02f);
    }

    // Zoomed out on a tall window, then back on the wide one: the view shrinks to fit again.
    engine::Input::SetScreenSize(vec2(450.0f, 800.0f));
    h.Step();
    _rig->ZoomCamera(-10.0f);
    EXPECT_GT(_cam->orthographicSize, fit + 0.5f) << "a tall view may grow deeper than the wide one";
    engine::Input::SetScreenSize(vec2(800.0f, 450.0f));
    h.Step();
    EXPECT_NEAR(_cam->orthographicSize, fit, 1e-3f);
    const vec3 middle = _rig->ScreenWorldPosition(vec2(400.0f, 225.0f));
    EXPECT_GE(_rig->board.Share(_rig->ViewShape(), vec2(middle.x, middle.z)), 0.75f - 1e-3f);
}

}  // namespace
