// The match camera's framing on real frames (under Xvfb in CI): on every map and window shape the board
// fills the view at the start and after panning as far as it goes, and no base starts under the HUD's
// corners.
#include <gtest/gtest.h>

#include "support/GameData.h"
#include "support/Window.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "control/CameraController.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "mapgen/MapCatalog.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/BoardModel.h"
#include "scenes/SceneRegistry.h"

namespace {

using engine::vec2;
using engine::vec3;

struct WindowSize {
    int width, height;
};

class MatchFramingWindowTest : public testing::TestWithParam<WindowSize> {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(GetParam().width, GetParam().height, why);
        if (!_app) GTEST_SKIP() << why;
        _data.emplace("framing");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    // The share of the last frame in the camera's clear colour: what lies past the board.
    float BeyondShare(const engine::Camera& camera) const {
        const vec3 clear(camera.backgroundColor);
        const int n = support::CountPixels(*_app, _pixels, 0.0f, 0.0f, 1.0f, 1.0f, [&](support::Rgb c) {
            return glm::length(vec3(c.r, c.g, c.b) - clear) < 0.05f;
        });
        const int all = support::CountPixels(*_app, _pixels, 0.0f, 0.0f, 1.0f, 1.0f, [](support::Rgb) { return true; });
        return static_cast<float>(n) / static_cast<float>(all);
    }

    std::optional<support::GameData> _data;
    std::unique_ptr<engine::App> _app;
    std::vector<uint8_t> _pixels;
};

TEST_P(MatchFramingWindowTest, TheBoardFillsTheViewAtTheStartAndAfterPanningAsFarAsItGoes) {
    const support::Shots shots;
    for (const PlayScene::MapInfo& map : PlayScene::MapCatalog::Load(std::string(QUILLMOOR_DATA) + "/maps.json")) {
        SCOPED_TRACE(map.scene);
        engine::Scene& scene = engine::SceneManager::LoadSceneImmediately(map.scene);
        auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
        ASSERT_NE(gm, nullptr);
        engine::Camera& camera = *gm->mainCamera;
        auto* rig = gm->cameraController.get();
        ASSERT_NE(rig, nullptr);
        _app->RunFrames(3);
        const vec2 screen(static_cast<float>(_app->width()), static_cast<float>(_app->height()));

        // No base under a corner widget of the HUD or the match bar, and the player's own in the view.
        const float spawn = scenes::BoardModel::kBaseRadius * screen.y / (2.0f * camera.orthographicSize);
        for (const char* corner : {"Minimap", "SettingsButton", "PauseButton", "SpeedButton", "MatchBar"}) {
            engine::GameObject* widget = scene.Find(corner);
            ASSERT_NE(widget, nullptr) << corner;
            const engine::Rect r = engine::RectTransform::Of(*widget)->GetScreenRect();
            for (const PlayScene::AllianceGroup* group : gm->allianceGroups) {
                const vec3 p = camera.WorldToScreenPoint(group->base->transform().position());
                const vec2 at(p.x, screen.y - p.y);
                const vec2 nearest(glm::clamp(at, vec2(r.x, r.y), vec2(r.xMax(), r.yMax())));
                EXPECT_GE(glm::length(at - nearest), spawn * 0.7f)
                    << PlayScene::AllianceName(group->alliance) << "'s base under the " << corner;
            }
        }
        const vec3 own = camera.WorldToScreenPoint(gm->GetPlayerPieces()->base->transform().position());
        EXPECT_TRUE(own.x > 0.0f && own.x < screen.x && own.y > 0.0f && own.y < screen.y) << "the player's base";
        shots.Keep("framing-" + map.scene + ".png", *_app, _pixels);

        // The board alone from here on: the HUD would cover what lies past it.
        scene.Find("HUD")->SetActive(false);
        _app->RunFrames(1);
        EXPECT_LT(BeyondShare(camera), 0.25f) << "at the start";
        const vec3 directions[] = {{1, 0, 0},  {1, 0, 1},   {0, 0, 1},  {-1, 0, 1},
                                   {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
        for (const vec3& d : directions) {
            // A far push, then short ones that slide the view along the edge as far as it goes.
            rig->MoveCamera(d * 50.0f);
            for (int i = 0; i < 20; ++i) rig->MoveCamera(d);
            _app->RunFrames(1);
            EXPECT_LT(BeyondShare(camera), 0.25f) << "panned towards " << d.x << ", " << d.z;
        }
        // And zoomed out as far as the rig lets it.
        rig->ZoomCamera(-20.0f);
        _app->RunFrames(1);
        EXPECT_LT(BeyondShare(camera), 0.25f) << "zoomed out to " << camera.orthographicSize;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MatchFramingWindowTest,
                         testing::Values(WindowSize{800, 600}, WindowSize{1280, 720}, WindowSize{1920, 1080},
                                         WindowSize{720, 1280}),
                         [](const testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
