// A real match rendered in a window (under Xvfb in CI): what a player sees must be there.
#include <gtest/gtest.h>

#include "support/Window.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Error.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Text.h"
#include "hud/GameOverCanvas.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 450;

struct Rgb {
    float r, g, b;
};

// The alliance a strongly coloured pixel belongs to by its hue, or -1.
int AllianceByHue(Rgb c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    if (mx < 0.35f || (mx - mn) / mx < 0.5f) return -1;
    float h;
    if (mx == c.r)
        h = 60.0f * std::fmod((c.g - c.b) / (mx - mn), 6.0f);
    else if (mx == c.g)
        h = 60.0f * ((c.b - c.r) / (mx - mn) + 2.0f);
    else
        h = 60.0f * ((c.r - c.g) / (mx - mn) + 4.0f);
    if (h < 0.0f) h += 360.0f;
    // Red, Blue, Green, Yellow, Purple, Turquoise.
    const float hues[] = {2.0f, 220.0f, 125.0f, 48.0f, 280.0f, 179.0f};
    int best = -1;
    float bestDistance = 14.0f;
    for (int k = 0; k < 6; ++k) {
        const float d = std::min(std::abs(h - hues[k]), 360.0f - std::abs(h - hues[k]));
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best;
}

class MatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = support::OpenWindow(kWidth, kHeight, why);
        if (!_app) GTEST_SKIP() << why;
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        _scene = &engine::SceneManager::LoadSceneImmediately("Map0");
        _gm = _scene->FindObjectOfType<PlayScene::GameManager>();
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        if (!_folder.empty()) std::filesystem::remove_all(_folder);
    }

    // The pixel at (x, y) counted from the top-left of the last frame.
    Rgb At(int x, int y) const {
        const int w = _app->width(), h = _app->height();
        const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;  // the framebuffer's rows run bottom-up
        return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f};
    }
    // Pixels per alliance colour inside a rectangle of the frame (top-left origin).
    std::map<int, int> ColoursIn(int x0, int y0, int x1, int y1) const {
        std::map<int, int> count;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (int a = AllianceByHue(At(x, y)); a >= 0) ++count[a];
        return count;
    }
    int BrightIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                n += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            }
        return n;
    }
    void Hide(const std::string& name) {
        for (auto* o : _scene->objects())
            if (o->name == name || o->name.ends_with(name)) o->SetActive(false);
    }

    std::filesystem::path _folder;
    std::unique_ptr<engine::App> _app;
    engine::Scene* _scene = nullptr;
    PlayScene::GameManager* _gm = nullptr;
    // The match's game-over screen, once it shows.
    Global::GameOverCanvas* GameOver() const { return _scene->FindObjectOfType<Global::GameOverCanvas>(); }
    std::vector<uint8_t> _pixels;
};

TEST_F(MatchWindowTest, TheBoardHealthBarsAndTheMinimapAreDrawn) {
    _app->RunFrames(300);
    ASSERT_EQ(_pixels.size(), static_cast<size_t>(_app->width() * _app->height() * 4));
    // The board's sand colour fills much of the view.
    int board = 0;
    for (int y = 0; y < kHeight; y += 4)
        for (int x = 0; x < kWidth; x += 4) {
            const Rgb c = At(x, y);
            board += c.r > 0.7f && c.g > 0.65f && c.b > 0.5f && c.r - c.b > 0.05f && c.r - c.b < 0.25f;
        }
    EXPECT_GT(board, 2000) << "board";
    // Health bars: the bright green of their fill, over the player's pieces in the middle of the view.
    int green = 0;
    for (int y = 100; y < 350; ++y)
        for (int x = 250; x < 550; ++x) {
            const Rgb c = At(x, y);
            green += c.g > 0.75f && c.r < 0.45f && c.b < 0.5f;
        }
    EXPECT_GT(green, 30) << "health bars";
    // The minimap in the top-right corner shows every colour's base.
    const auto minimap = ColoursIn(kWidth - 150, 0, kWidth, 150);
    for (int a = 0; a < 6; ++a) EXPECT_GT(minimap.count(a) ? minimap.at(a) : 0, 10) << "minimap colour " << a;
}

TEST_F(MatchWindowTest, PiecesOfAllSixColoursStandOnTheBoard) {
    _app->RunFrames(120);
    // Zoom out over the centre, and hide what shares the alliance colours with the pieces.
    auto& camera = *_gm->mainCamera;
    camera.transform().SetPosition(engine::vec3(0.0f, 10.0f, -10.0f));
    camera.orthographicSize = 9.5f;
    if (auto* rig = camera.gameObject().GetComponent<engine::Component>()) (void)rig;
    for (const char* name : {"HUD", "GameOverCanvas", "Outposts", "Difficulty domain"}) Hide(name);
    for (auto* group : _gm->allianceGroups)
        for (auto* child : group->GetBase()->transform().children()) child->gameObject().SetActive(false);
    _app->RunFrames(1);
    const auto pieces = ColoursIn(0, 0, kWidth, kHeight);
    for (int a = 0; a < 6; ++a) EXPECT_GT(pieces.count(a) ? pieces.at(a) : 0, 6) << "pieces of colour " << a;
}

TEST_F(MatchWindowTest, TheWinAndLossScreensShowTheirTitles) {
    _app->RunFrames(3);
    for (auto* group : _gm->allianceGroups)
        if (group != _gm->GetPlayerPieces())
            for (auto* piece : group->GetAllPieces()) piece->TakeDamage(1000.0f, nullptr);
    _app->RunFrames(30);
    ASSERT_TRUE(GameOver());
    EXPECT_EQ(GameOver()->gameOverText->text, "YOU WIN!");
    // The title's white letters in the upper middle of the screen.
    EXPECT_GT(BrightIn(150, 100, 650, 170), 200) << "win title";

    engine::SceneManager::LoadSceneImmediately("Map0");
    _scene = engine::SceneManager::GetActiveScene();
    _gm = _scene->FindObjectOfType<PlayScene::GameManager>();
    _app->RunFrames(3);
    for (auto* piece : _gm->GetPlayerPieces()->GetAllPieces()) piece->TakeDamage(1000.0f, nullptr);
    _app->RunFrames(30);
    EXPECT_EQ(GameOver()->gameOverText->text, "YOU LOSE!");
    EXPECT_GT(BrightIn(150, 100, 650, 170), 200) << "loss title";
}

}  // namespace
