// The finger's trail on a real frame (under Xvfb in CI): a thin ribbon along the finger's path, never in
// the minimap's picture.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "control/AndroidInput.h"
#include "control/InputFactory.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/render/TrailRenderer.h"
#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Window.h"

namespace {

using engine::vec2;
using engine::vec3;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Other tests' windows come and go on the same display under the real pointer, which then sends this
// window motion of its own between the test's taps; only the test's events (which name no window) count.
int OnlyTheTestsPointer(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_MOUSEMOTION:
            return e->motion.windowID == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e->button.windowID == 0;
        case SDL_MOUSEWHEEL:
            return e->wheel.windowID == 0;
        default:
            return 1;
    }
}

class TrailWindowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(kWidth, kHeight, why);
        if (!_app) GTEST_SKIP() << why;
        SDL_SetEventFilter(OnlyTheTestsPointer, nullptr);
        _data.emplace("trail");
        Controller::InputFactory::UseTouchOnDesktop();
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
    }
    void TearDown() override {
        Controller::InputFactory::touchOnDesktop = false;
        SDL_SetEventFilter(nullptr, nullptr);
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    // One frame with the mouse (the finger on a desktop) at a pixel, counted from the top-left.
    void Mouse(Uint32 type, vec2 at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(at.x);
            e.motion.y = static_cast<int>(at.y);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
        }
        SDL_PushEvent(&e);
        _app->RunFrames(1);
    }

    std::optional<support::GameData> _data;
    std::unique_ptr<engine::App> _app;
    std::vector<uint8_t> _pixels;
};

TEST_F(TrailWindowTest, TheRibbonStaysOnTheFingersPath) {
    engine::Scene& scene = engine::SceneManager::LoadSceneImmediately("Map0");
    auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
    ASSERT_NE(gm, nullptr);
    _app->RunFrames(3);
    auto* touch = scene.FindObjectOfType<Controller::AndroidInput>();
    ASSERT_NE(touch, nullptr) << "the touch controller";

    // A double tap a little below the middle, then a quick drag up and to the right.
    const vec2 start(kWidth * 0.4f, kHeight * 0.6f);
    Mouse(SDL_MOUSEBUTTONDOWN, start);
    Mouse(SDL_MOUSEBUTTONUP, start);
    Mouse(SDL_MOUSEBUTTONDOWN, start);
    for (int i = 1; i <= 12; ++i) Mouse(SDL_MOUSEMOTION, start + vec2(15.0f, -6.0f) * static_cast<float>(i));
    ASSERT_EQ(touch->mode, "drawTrail");
    engine::GameObject* trail = touch->trail.get();
    ASSERT_NE(trail, nullptr);
    auto* ribbon = trail->GetComponentInChildren<engine::TrailRenderer>();
    ASSERT_NE(ribbon, nullptr);
    ASSERT_GT(ribbon->positionCount(), 2);
    support::Shots().Keep("trail.png", *_app, _pixels);

    engine::Camera& camera = *gm->mainCamera;
    EXPECT_FALSE(scene.Find("Minimap Camera")->GetComponent<engine::Camera>()->Sees(trail->layer))
        << "the minimap's picture leaves the trail out";

    // The trail alone in front of the clear colour, where it lay in the last frame.
    for (engine::GameObject* o : scene.objects())
        if (!o->transform().parent() && o != trail && o != &camera.gameObject()) o->SetActive(false);
    _app->RunFrames(1);

    // The path's box on screen, grown by half the ribbon's widest width.
    vec2 lo(1e9f), hi(-1e9f);
    auto extend = [&](const vec3& p) {
        const vec3 s = camera.WorldToScreenPoint(p);
        lo = glm::min(lo, vec2(s.x, kHeight - s.y));
        hi = glm::max(hi, vec2(s.x, kHeight - s.y));
    };
    extend(trail->transform().position());
    for (const auto& point : ribbon->points()) extend(point.position);
    const float pixelsPerUnit = kHeight / (2.0f * camera.orthographicSize);
    const float width = std::max(ribbon->WidthAt(0.0f), ribbon->WidthAt(1.0f)) * pixelsPerUnit;
    EXPECT_LT(width, 0.03f * kHeight) << "a thin ribbon";
    const float reach = width * 0.5f + 2.0f;  // and a pixel or two of rounding
    lo -= vec2(reach);
    hi += vec2(reach);

    const vec3 clear(camera.backgroundColor);
    int drawn = 0, astray = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
            const vec3 c(_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f);
            if (glm::length(c - clear) < 0.05f) continue;
            ++drawn;
            astray += x < lo.x || x > hi.x || y < lo.y || y > hi.y;
        }
    EXPECT_GT(drawn, 0) << "the ribbon shows";
    EXPECT_EQ(astray, 0) << "pixels outside " << lo.x << "," << lo.y << " - " << hi.x << "," << hi.y;
}

}  // namespace
