// The start screen rendered in a window (under Xvfb in CI): the menu column in front, the backdrop match
// around and behind it, and the settings window in the room right of the column. With QUILLMOOR_SHOTS set,
// the pictures are also written there as start.png and start-settings.png.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/StartMenuInput.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Window.h"

namespace {

using support::Rgb;

class StartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = _shots.OpenWindow(why);
        if (!_app) GTEST_SKIP() << why;
        _data = std::make_unique<support::GameData>("startwin");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        Global::StaticInformation::SetIsTutorialFinished(true);  // the screen without the tutorial's panels
        _scene = &engine::SceneManager::LoadSceneImmediately("Start");
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    void Keep(const std::string& name) { _shots.Keep(name, *_app, _pixels); }
    Rgb At(float fx, float fy) const { return support::PixelAt(*_app, _pixels, fx, fy); }
    // The share of a fractional rectangle's pixels that pass the test.
    template <class Test>
    float Share(float x0, float y0, float x1, float y1, Test test) const {
        const int all = support::CountPixels(*_app, _pixels, x0, y0, x1, y1, [](Rgb) { return true; });
        return all ? static_cast<float>(support::CountPixels(*_app, _pixels, x0, y0, x1, y1, test)) / all : 0.0f;
    }
    // The same over a widget's rectangle, shrunk by a tenth on every side.
    template <class Test>
    float ShareOver(const std::string& widget, Test test) {
        engine::GameObject* object = _scene->Find(widget);
        if (!object) return -1.0f;
        const engine::Rect r = engine::RectTransform::Of(*object)->GetScreenRect();
        const float w = static_cast<float>(_app->width()), h = static_cast<float>(_app->height());
        return Share((r.x + 0.1f * r.width) / w, (r.y + 0.1f * r.height) / h, (r.xMax() - 0.1f * r.width) / w,
                     (r.yMax() - 0.1f * r.height) / h, test);
    }

    static bool Sand(Rgb c) { return c.r > 0.75f && c.g > 0.72f && c.b > 0.6f && c.r > c.b + 0.05f; }
    static bool Gold(Rgb c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.88f && c.b < 0.45f; }

    support::Shots _shots;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<support::GameData> _data;
    engine::Scene* _scene = nullptr;
    std::vector<uint8_t> _pixels;
};

TEST_F(StartWindowTest, TheMenuStandsInFrontOfALiveBackdrop) {
    _app->RunFrames(180);
    ASSERT_FALSE(_pixels.empty());
    Keep("start.png");
    // The board's sand fills much of the room right of the column; the column is dark, the Play button gold.
    EXPECT_GT(Share(0.4f, 0.25f, 0.9f, 0.75f, Sand), 0.4f) << "board";
    EXPECT_GT(Share(0.04f, 0.3f, 0.3f, 0.33f, [](Rgb c) { return c.r + c.g + c.b < 0.6f; }), 0.8f) << "column";
    EXPECT_GT(ShareOver("Play", Gold), 0.8f) << "play";
    // The column lets the board show through: under it the board is darker sand, not the column's own dark.
    const Rgb under = At(0.31f, 0.5f), beside = At(0.04f, 0.5f);
    EXPECT_GT(under.r + under.g + under.b, beside.r + beside.g + beside.b + 0.15f) << "backdrop behind the column";
    // Pieces of several colours are out on the board.
    int colours = 0;
    for (auto test : {+[](Rgb c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; },   // red
                      +[](Rgb c) { return c.b > 0.6f && c.r < 0.3f && c.g < 0.55f; },  // blue
                      +[](Rgb c) { return c.g > 0.5f && c.r < 0.3f && c.b < 0.3f; }})  // green
        colours += Share(0.3f, 0.1f, 1.0f, 0.95f, test) > 0.0003f ? 1 : 0;
    EXPECT_GE(colours, 2);
}

TEST_F(StartWindowTest, TheSettingsOpenRightOfTheColumnWithTheQualityChoice) {
    _app->RunFrames(60);
    _scene->Find("Settings")->GetComponent<engine::Button>()->Click();
    _app->RunFrames(2);
    Keep("start-settings.png");
    // The settings window's dark plate covers the room right of the column, over the board, and leaves the
    // column's buttons alone.
    EXPECT_GT(Share(0.42f, 0.16f, 0.9f, 0.2f, [](Rgb c) { return c.r + c.g + c.b < 0.75f; }), 0.9f) << "window";
    EXPECT_GT(ShareOver("Play", Gold), 0.8f) << "play still shown";
    // The quality drop-down's light face, with the chosen quality's name on it.
    auto light = [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    EXPECT_GT(ShareOver("QualityDropdown", light), 0.6f) << "quality";
    EXPECT_GT(ShareOver("QualityDropdown", [](Rgb c) { return c.r < 0.4f && c.g < 0.4f; }), 0.01f) << "its caption";
}

TEST_F(StartWindowTest, TheFocusFrameRimsTheFocusedButton) {
    _app->RunFrames(30);
    _scene->FindObjectOfType<Start::StartMenuInput>()->MoveFocus(1);
    _app->RunFrames(2);
    Keep("start-focus.png");
    // A pale gold rim just outside Shop's edges, none round Play.
    const engine::Rect shop = engine::RectTransform::Of(*_scene->Find("Shop"))->GetScreenRect();
    const engine::Rect play = engine::RectTransform::Of(*_scene->Find("Play"))->GetScreenRect();
    const float w = static_cast<float>(_app->width()), h = static_cast<float>(_app->height());
    auto rim = [](Rgb c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.4f && c.b < 0.7f; };
    auto below = [&](const engine::Rect& r) {
        // Two to three pixels below the edge: past its smoothed line, inside a rim of four canvas units.
        return Share(r.x / w, (r.yMax() + 2.5f) / h, r.xMax() / w, (r.yMax() + 4.0f) / h, rim);
    };
    EXPECT_GT(below(shop), 0.8f);
    EXPECT_LT(below(play), 0.05f);
}

}  // namespace
