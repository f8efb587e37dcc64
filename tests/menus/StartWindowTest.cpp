// The start screen rendered in a window (under Xvfb in CI): the menu column in front, the backdrop match
// around and behind it, and the settings window in the room right of the column. With QUILLMOOR_SHOTS set,
// the pictures are also written there as start.png and start-settings.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "support/GameData.h"
#include "support/Window.h"

namespace {

struct Rgb {
    float r, g, b;
};

class StartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        const char* shots = std::getenv("QUILLMOOR_SHOTS");
        _shots = shots ? shots : "";
        _app = _shots.empty() ? support::OpenWindow(800, 450, why) : support::OpenWindow(1280, 720, why);
        if (!_app) GTEST_SKIP() << why;
        _data = std::make_unique<support::GameData>("startwin");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        _scene = &engine::SceneManager::LoadSceneImmediately("Start");
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    void Keep(const std::string& name) {
        if (_shots.empty()) return;
        engine::Screenshot::WritePng((std::filesystem::path(_shots) / name).string(), _app->width(), _app->height(), _pixels);
    }
    // The pixel at a fraction of the frame's width and height, from the top-left.
    Rgb At(float fx, float fy) const {
        const int w = _app->width(), h = _app->height();
        const int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (h - 1));
        const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
        return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f};
    }
    // The share of a fractional rectangle's pixels that pass the test, sampling every other pixel.
    template <class Test>
    float Share(float x0, float y0, float x1, float y1, Test test) const {
        int n = 0, all = 0;
        for (float y = y0; y < y1; y += 2.0f / _app->height())
            for (float x = x0; x < x1; x += 2.0f / _app->width()) {
                n += test(At(x, y)) ? 1 : 0;
                ++all;
            }
        return all ? static_cast<float>(n) / all : 0.0f;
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

    std::string _shots;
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
    for (auto test : {+[](Rgb c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; },  // red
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

}  // namespace
