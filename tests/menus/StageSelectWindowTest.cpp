// The map selection rendered in a window (under Xvfb in CI): both stages show what the player needs.
// With QUILLMOOR_SHOTS set, the pictures are also written there as stage0.png and stage1.png.
#include <gtest/gtest.h>

#include "support/GameData.h"
#include "support/Window.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Screenshot.h"
#include "menus/MapSelectManager.h"
#include "menus/UiMode1.h"
#include "menus/UiMode2.h"

namespace {

using support::Rgb;

class StageSelectWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = _shots.OpenWindow(why);
        if (!_app) GTEST_SKIP() << why;
        _data = std::make_unique<support::GameData>("stagewin");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        auto& scene = engine::SceneManager::LoadSceneImmediately("StageSelect");
        _manager = scene.FindObjectOfType<MapSelect::MapSelectManager>();
        _uiMode1 = scene.FindObjectOfType<MapSelect::UiMode1>();
        _uiMode2 = scene.FindObjectOfType<MapSelect::UiMode2>();
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    void Keep(const std::string& name) { _shots.Keep(name, *_app, _pixels); }
    template <class Test>
    int Count(float x0, float y0, float x1, float y1, Test test) const {
        return support::CountPixels(*_app, _pixels, x0, y0, x1, y1, test);
    }

    support::Shots _shots;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<support::GameData> _data;
    MapSelect::MapSelectManager* _manager = nullptr;
    MapSelect::UiMode1* _uiMode1 = nullptr;
    MapSelect::UiMode2* _uiMode2 = nullptr;
    std::vector<uint8_t> _pixels;
};

TEST_F(StageSelectWindowTest, TheCarouselShowsTheMapBoardTheFigureAndTheBackdrop) {
    _app->RunFrames(120);
    ASSERT_FALSE(_pixels.empty());
    Keep("stage0.png");
    // The miniature board's sand in the middle, the red figure in front of it, the easy backdrop's
    // green ground at the sides and its sky at the top.
    EXPECT_GT(
        Count(0.35f, 0.3f, 0.65f, 0.65f, [](Rgb c) { return c.r > 0.75f && c.g > 0.72f && c.b > 0.6f && c.r > c.b; }),
        500)
        << "board";
    EXPECT_GT(Count(0.45f, 0.55f, 0.55f, 0.8f, [](Rgb c) { return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f; }), 50)
        << "figure";
    EXPECT_GT(Count(0.2f, 0.7f, 0.3f, 0.8f, [](Rgb c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }), 200)
        << "ground";
    EXPECT_GT(Count(0.3f, 0.2f, 0.7f, 0.25f, [](Rgb c) { return c.b > 0.7f && c.g > 0.7f && c.r < 0.75f; }), 200)
        << "sky";
}

TEST_F(StageSelectWindowTest, TheColourAndDifficultyStageShowsTheColoursTheCylinderAndThePlayButton) {
    _app->RunFrames(10);
    _uiMode1->ClickOnMap();
    // The stage's own animation, then the map's flight out.
    _app->RunFrames(90);
    ASSERT_TRUE(_uiMode2->IsInputEnabled());
    Keep("stage1.png");
    // Six colour swatches across the top: red and turquoise at its two ends.
    EXPECT_GT(Count(0.2f, 0.15f, 0.8f, 0.5f, [](Rgb c) { return c.r > 0.75f && c.g < 0.3f && c.b < 0.3f; }), 200)
        << "red swatch";
    EXPECT_GT(Count(0.2f, 0.15f, 0.8f, 0.5f, [](Rgb c) { return c.g > 0.65f && c.b > 0.65f && c.r < 0.2f; }), 200)
        << "turquoise swatch";
    // The cylinder's easy face under the figure, the play button's green to its right.
    EXPECT_GT(Count(0.4f, 0.7f, 0.6f, 0.95f, [](Rgb c) { return c.g > c.r + 0.1f && c.g > 0.45f; }), 200) << "cylinder";
    EXPECT_GT(Count(0.62f, 0.55f, 0.85f, 0.9f, [](Rgb c) { return c.g > 0.55f && c.r < 0.45f && c.b < 0.5f; }), 100)
        << "play button";
    // The map has flown out of the picture.
    EXPECT_EQ(_manager->GetCurrentMap()->transform().position(), MapSelect::UiMode2::MapTarget());

    // Two turns to the right: the hard backdrop's dark red sky has come round.
    EXPECT_GT(Count(0.0f, 0.05f, 0.2f, 0.25f, [](Rgb c) { return c.b > 0.7f; }), 100) << "easy sky";
    for (int turn = 0; turn < 2; ++turn) {
        _uiMode2->DiffRightArrow();
        _app->RunFrames(25);
    }
    Keep("stage1-hard.png");
    EXPECT_GT(Count(0.0f, 0.05f, 0.2f, 0.25f, [](Rgb c) { return c.r > c.b && c.r > c.g + 0.1f && c.r < 0.5f; }), 100)
        << "hard sky";
}

}  // namespace
