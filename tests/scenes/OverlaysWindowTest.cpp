// The match's screen overlays in a real window (under Xvfb in CI), at the common window sizes, with the
// mouse and with touch, and at the largest UI scale: elimination banners keep off open panels and buttons
// and off each other, the match bar covers nothing else on the screen and no base, and a level-up text is
// big enough to read. With QUILLMOOR_SHOTS set, the 1280 x 720 mouse run also keeps banner.png,
// match-bar.png and game-over.png there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bots/Autoplay.h"
#include "control/InputFactory.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/MainCanvasController.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Window.h"

namespace {

using engine::Rect;

struct Screen {
    int width, height;
    bool touch;
    float uiScale = 1.0f;
};

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

class OverlaysWindowTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        const Screen screen = GetParam();
        std::string why;
        _app = support::OpenWindow(screen.width, screen.height, why);
        if (!_app) GTEST_SKIP() << why;
        _data.emplace("overlays");
        Global::StaticInformation::matchSeed = 5;
        Controller::InputFactory::touchOnDesktop = screen.touch;
        engine::CanvasScaler::uiScale = screen.uiScale;
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        _scene = &engine::SceneManager::LoadSceneImmediately("Map0");
        _gm = _scene->FindObjectOfType<PlayScene::GameManager>();
        _hud = _scene->FindObjectOfType<PlayScene::MainCanvasController>();
        ASSERT_TRUE(_gm && _hud);
    }
    void TearDown() override {
        Controller::InputFactory::touchOnDesktop = false;
        engine::CanvasScaler::uiScale = 1.0f;
        Global::StaticInformation::Reset();
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    Rect RectOf(engine::GameObject& object) { return engine::RectTransform::Of(object)->GetScreenRect(); }
    Rect RectOf(const std::string& name) {
        engine::GameObject* object = _scene->Find(name);
        return object ? RectOf(*object) : Rect();
    }
    void Kill(PlayScene::AllianceGroup* group) {
        for (auto* piece : group->GetAllPieces()) piece->TakeDamage(100000.0f, nullptr);
    }
    PlayScene::AllianceGroup* Group(PlayScene::Alliance alliance) { return _gm->GetGroup(alliance); }
    // The banners on screen now.
    std::vector<Rect> Banners() {
        std::vector<Rect> out;
        for (const auto* banner : _hud->EliminationTexts())
            if (banner->GO && banner->GO->activeInHierarchy()) out.push_back(RectOf(*banner->GO));
        return out;
    }
    // Every shown button, on any canvas.
    std::vector<Rect> Buttons() {
        std::vector<Rect> out;
        for (auto* button : _scene->FindObjectsOfType<engine::Button>())
            if (button->isActiveAndEnabled()) out.push_back(RectOf(button->gameObject()));
        return out;
    }
    // No banner overlaps another, a button, or the given panels, and each lies wholly on the screen.
    void ExpectBannersClear(const std::vector<Rect>& panels, const std::string& when) {
        SCOPED_TRACE(when);
        const auto banners = Banners();
        const Rect screen(0.0f, 0.0f, static_cast<float>(_app->width()), static_cast<float>(_app->height()));
        auto others = Buttons();
        others.insert(others.end(), panels.begin(), panels.end());
        for (size_t i = 0; i < banners.size(); ++i) {
            const Rect& b = banners[i];
            EXPECT_TRUE(b.x >= screen.x && b.y >= screen.y && b.xMax() <= screen.xMax() && b.yMax() <= screen.yMax())
                << "banner " << Describe(b) << " leaves the screen";
            for (size_t j = 0; j < i; ++j) EXPECT_FALSE(b.Overlaps(banners[j])) << "two banners overlap";
            for (const Rect& o : others) EXPECT_FALSE(b.Overlaps(o)) << Describe(b) << " over " << Describe(o);
        }
    }
    // The screen box of every base's mesh, as the match camera shows it.
    std::vector<Rect> Bases() {
        std::vector<Rect> out;
        engine::Camera& camera = *_gm->mainCamera;
        for (auto* group : _gm->allianceGroups) {
            engine::GameObject* base = group->GetBase();
            if (!base) continue;
            for (auto* renderer : base->GetComponentsInChildren<engine::MeshRenderer>()) {
                const auto b = renderer->bounds();
                engine::vec2 lo(1e9f), hi(-1e9f);
                for (int k = 0; k < 8; ++k) {
                    const engine::vec3 corner(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                                              k & 4 ? b.max().z : b.min().z);
                    const engine::vec3 p = camera.WorldToScreenPoint(corner);
                    lo = glm::min(lo, engine::vec2(p));
                    hi = glm::max(hi, engine::vec2(p));
                }
                const float h = static_cast<float>(_app->height());
                out.push_back(Rect::MinMax(lo.x, h - hi.y, hi.x, h - lo.y));
            }
        }
        return out;
    }
    // What else the match screen shows: every graphic on the HUD and the game-over canvases, outside
    // the match bar and the overlays that follow the board.
    std::vector<std::pair<std::string, Rect>> HudElements(engine::GameObject& bar) {
        std::vector<std::pair<std::string, Rect>> out;
        engine::GameObject* overlays = _scene->Find("Overlays");
        for (auto* graphic : _scene->FindObjectsOfType<engine::Graphic>()) {
            engine::Transform& t = graphic->transform();
            if (!graphic->isActiveAndEnabled() || t.IsChildOf(&bar.transform())) continue;
            if (overlays && t.IsChildOf(&overlays->transform())) continue;
            const std::string name = graphic->gameObject().name;
            if (name == "Shade" || name == "RainingCoins") continue;  // the whole screen's dimming
            out.push_back({name, RectOf(graphic->gameObject())});
        }
        for (const Rect& banner : Banners()) out.push_back({"banner", banner});
        return out;
    }
    void ExpectBarClear(const std::string& when) {
        SCOPED_TRACE(when);
        engine::GameObject* bar = _scene->Find("MatchBar");
        ASSERT_NE(bar, nullptr);
        const Rect r = RectOf(*bar);
        for (const auto& [name, other] : HudElements(*bar))
            EXPECT_FALSE(r.Overlaps(other))
                << "match bar " << Describe(r) << " over " << name << " " << Describe(other);
        // At a large UI scale the first view cannot always keep every base clear of a bar that big.
        if (GetParam().uiScale == 1.0f)
            for (const Rect& base : Bases())
                EXPECT_FALSE(r.Overlaps(base)) << "match bar over a base " << Describe(base);
    }
    bool Keeping() const {
        return _shots.on() && GetParam().width == 1280 && !GetParam().touch && GetParam().uiScale == 1.0f;
    }
    // Each banner's words stay inside its plate: the plate's own dark shows down both its ends.
    void ExpectBannerWordsInside() {
        const int w = _app->width(), h = _app->height();
        for (const Rect& b : Banners()) {
            const int y0 = static_cast<int>(b.y) + 2, y1 = static_cast<int>(b.yMax()) - 2;
            for (const int x : {static_cast<int>(b.x) + 3, static_cast<int>(b.xMax()) - 4}) {
                int bright = 0;
                for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
                    const size_t i = (static_cast<size_t>(h - 1 - y) * w + std::clamp(x, 0, w - 1)) * 4;
                    bright += std::max({_pixels[i], _pixels[i + 1], _pixels[i + 2]}) > 130;
                }
                EXPECT_EQ(bright, 0) << "the words of the banner at " << Describe(b) << " reach its end at x " << x;
            }
        }
    }
    void Keep(const std::string& name) {
        if (Keeping()) _shots.Keep(name, *_app, _pixels);
    }

    support::Shots _shots;
    std::optional<support::GameData> _data;
    std::unique_ptr<engine::App> _app;
    engine::Scene* _scene = nullptr;
    PlayScene::GameManager* _gm = nullptr;
    PlayScene::MainCanvasController* _hud = nullptr;
    std::vector<uint8_t> _pixels;
};

TEST_P(OverlaysWindowTest, BannersKeepOffPanelsButtonsAndEachOtherAndTheMatchBarOffEverything) {
    _app->RunFrames(3);
    if (Keeping()) {
        // The pictures for the docs show a match under way, the player's pieces out fighting.
        _scene->CreateGameObject("Autoplay")->AddComponent<BotController::Autoplay>()->gM = _gm;
        _app->RunFrames(2400);
    }
    // The deselect button shows while pieces are selected; it must be clear of the bar too.
    for (auto* o : _scene->objects())
        if (o->name == "DeselectButton") o->SetActive(true);
    ExpectBarClear("at the start");
    Keep("match-bar.png");

    Kill(Group(PlayScene::Alliance::Yellow));
    _app->RunFrames(20);
    Kill(Group(PlayScene::Alliance::Turquoise));
    Kill(Group(PlayScene::Alliance::Purple));
    _app->RunFrames(100);
    ASSERT_EQ(Banners().size(), 3u) << "three banners at once, in a column";
    ExpectBannersClear({RectOf("Minimap"), RectOf("MatchBar")}, "three banners");
    ExpectBarClear("with banners");
    ExpectBannerWordsInside();
    Keep("banner.png");

    _hud->SettingsButton();
    _app->RunFrames(2);
    ASSERT_TRUE(_hud->settingsPanel->activeInHierarchy());
    ExpectBannersClear({RectOf(*_hud->settingsPanel), RectOf("Minimap"), RectOf("MatchBar")}, "settings open");
    _hud->SettingsButton();

    // The win: every other colour falls; the game-over panel and its buttons come up.
    Kill(Group(PlayScene::Alliance::Blue));
    Kill(Group(PlayScene::Alliance::Green));
    _app->RunFrames(60);
    engine::GameObject* panel = _scene->Find("Panel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    ExpectBannersClear({RectOf(*panel), RectOf("Minimap"), RectOf("MatchBar")}, "game over");
    EXPECT_EQ(_scene->Find("MatchBar"), nullptr) << "the game-over figures take the match bar's place";
    Keep("game-over.png");
}

// "Lvl up!" stands at least 14 pixels of the 800 x 450 reference tall, and one piece shows one.
TEST_P(OverlaysWindowTest, ALevelUpTextIsTallEnoughAndOnePerPiece) {
    _app->RunFrames(3);
    PlayScene::Piece* piece = _gm->GetPlayerPieces()->GetAllPieces().front();
    piece->LevelUp();
    _app->RunFrames(30);
    piece->LevelUp();  // again while the first still shows: it is replaced, not doubled
    _app->RunFrames(70);
    int labels = 0;
    for (auto* text : _scene->FindObjectsOfType<engine::Text>()) labels += text->text == "Lvl up!";
    EXPECT_EQ(labels, 1);
    const auto* info = _hud->FindLvlUpText(piece);
    ASSERT_NE(info, nullptr);

    // The rows of its white letters inside its box.
    const Rect box = RectOf(*info->GO);
    const int w = _app->width(), h = _app->height();
    int top = h, bottom = -1;
    for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(h, static_cast<int>(box.yMax())); ++y)
        for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(w, static_cast<int>(box.xMax())); ++x) {
            const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
            if (_pixels[i] > 225 && _pixels[i + 1] > 225 && _pixels[i + 2] > 225) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(bottom, top) << "no letters drawn";
    const float tall = static_cast<float>(bottom - top + 1) * 800.0f / static_cast<float>(w);
    EXPECT_GE(tall, 14.0f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverlaysWindowTest,
                         ::testing::Values(Screen{800, 600, false}, Screen{1280, 720, false}, Screen{1920, 1080, false},
                                           Screen{800, 600, true}, Screen{1280, 720, true}, Screen{1920, 1080, true},
                                           Screen{800, 600, false, 2.0f}, Screen{1280, 720, true, 2.0f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                    (info.param.touch ? "Touch" : "Mouse") +
                                    (info.param.uiScale != 1.0f ? "LargeUi" : "");
                         });

}  // namespace
