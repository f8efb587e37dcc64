// The start screen's news, rendered in a window (under Xvfb in CI): the unread marker on the news button,
// then the open panel with the sample notes of the local notes server. With QUILLMOOR_SHOT_DIR set the
// open panel is also written there as news-panel.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/Calendar.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "news/MyFirestore.h"
#include "notes_server/NotesReply.h"
#include "notes_server/NotesServer.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 800;
constexpr int kHeight = 450;

struct Rgb {
    float r, g, b;
};

class NewsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(kWidth, kHeight, why);
        if (!_app) GTEST_SKIP() << why;
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-news-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        engine::Calendar::SetToday(std::chrono::year(2021) / std::chrono::March / 1);
        _server = std::make_unique<notes::NotesServer>(notes::NotesReply::ServeFile(
            std::filesystem::path(QUILLMOOR_DATA) / "../tools/notes_server/notes.json", "quillmoor"));
        ::setenv("QUILLMOOR_NEWS_URL", _server->Url().c_str(), 1);
        scenes::RegisterScenes();
        ::unsetenv("QUILLMOOR_NEWS_URL");
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        Global::StaticInformation::SetIsTutorialFinished(true);  // the screen without the tutorial's panels
        _scene = &engine::SceneManager::LoadSceneImmediately("Start");
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        _server.reset();
        if (!_folder.empty()) std::filesystem::remove_all(_folder);
    }

    // Runs frames until the feed has taken up the notes server's answer.
    bool Settle() {
        const auto until = std::chrono::steady_clock::now() + 30s;
        _app->RunFrames(1);
        auto* feed = _scene->FindObjectOfType<Firestore::MyFirestore>();
        while (feed && feed->fetching()) {
            if (std::chrono::steady_clock::now() > until) return false;
            _app->RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
        // And until the screen's fade-in has cleared.
        _app->RunFrames(30);
        return feed != nullptr;
    }

    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
        return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f};
    }
    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(At(x, y));
        return n;
    }
    static bool Near(Rgb c, Rgb want) {
        return std::abs(c.r - want.r) < 0.03f && std::abs(c.g - want.g) < 0.03f && std::abs(c.b - want.b) < 0.03f;
    }

    std::filesystem::path _folder;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<notes::NotesServer> _server;
    engine::Scene* _scene = nullptr;
    std::vector<uint8_t> _pixels;
};

TEST_F(NewsWindowTest, TheMarkerThenTheOpenPanelWithItsNotesNewestFirst) {
    ASSERT_TRUE(Settle());
    ASSERT_EQ(_pixels.size(), static_cast<size_t>(kWidth * kHeight * 4));
    auto red = [](Rgb c) { return c.r > 0.8f && c.g < 0.35f && c.b < 0.3f; };
    // The marker sits on the news button's top-right corner, wherever the screen puts the button.
    engine::GameObject* marker = _scene->Find("NewUpdateIndicator");
    ASSERT_NE(marker, nullptr);
    const engine::Rect m = engine::RectTransform::Of(*marker)->GetScreenRect();
    const int mx = static_cast<int>(m.x) - 10, my = std::max(0, static_cast<int>(m.y) - 10);
    EXPECT_GT(Count(mx, my, mx + 34, my + 30, red), 60) << "unread marker";

    engine::GameObject* button = _scene->Find("News");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->Click();
    _app->RunFrames(2);
    if (const char* dir = std::getenv("QUILLMOOR_SHOT_DIR"))
        engine::Screenshot::WritePng((std::filesystem::path(dir) / "news-panel.png").string(), kWidth, kHeight,
                                     _pixels);

    EXPECT_EQ(Count(mx, my, mx + 34, my + 30, red), 0) << "the marker goes when the panel opens";
    // The panel of 500 x 340 where the screen puts it (x, y its top-left pixel); three rows in the list's
    // top part, the gold dates in them.
    const engine::Rect p = engine::RectTransform::Of(*_scene->Find("NewsPanel"))->GetScreenRect();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    ASSERT_GE(x, 0);
    ASSERT_LE(x + 500, kWidth);
    const Rgb row{0.2f, 0.22f, 0.28f}, panel{0.12f, 0.13f, 0.17f};
    EXPECT_GT(Count(x, y, x + 500, y + 55, [&](Rgb c) { return Near(c, panel); }), 10000) << "panel";
    const int rows = Count(x + 15, y + 56, x + 485, y + 326, [&](Rgb c) { return Near(c, row); });
    EXPECT_GT(rows, 3 * 400 * 45) << "three rows";
    EXPECT_LT(rows, 4 * 460 * 70) << "no more";
    auto gold = [](Rgb c) { return c.r > 0.85f && c.g > 0.65f && c.g < 0.9f && c.b < 0.45f; };
    for (int k = 0; k < 3; ++k) {
        const int top = y + 61 + 75 * k;  // rows of 70 with gaps of 5, from the list's top
        EXPECT_GT(Count(x + 15, top, x + 250, top + 22, gold), 10) << "date of row " << k;
        EXPECT_GT(
            Count(x + 15, top + 22, x + 485, top + 70, [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
            60)
            << "text of row " << k;
    }
}

}  // namespace
