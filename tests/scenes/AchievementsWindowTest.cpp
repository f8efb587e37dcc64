// The start screen's achievements rendered in a window (under Xvfb in CI): the badge, and the list with
// one reward to claim. With QUILLMOOR_SHOTS set, the pictures are also written there, at the program's
// window size: achievements-closed.png, achievements-open.png, achievements-claiming.png.
#include <gtest/gtest.h>

#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Window.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/PrefsFile.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/AchievementItemValues.h"
#include "menus/AchievementsManager.h"
#include "menus/AchievementsPanel.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ShopDatabase.h"
#include "scenes/SceneRegistry.h"

namespace {

struct Rgb {
    float r, g, b;
};

class AchievementsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        _app = _shots.OpenWindow(why);
        if (!_app) GTEST_SKIP() << why;
        _data = std::make_unique<support::GameData>("achievementswin");
        // An earlier run: one win on easy, and a skin bought and its goal claimed.
        engine::PrefsFile earlier(engine::PrefsFile::DefaultPath());
        earlier.Load();
        earlier.SetInt("M0", 1);
        earlier.SetInt("N0", 1);
        earlier.SetInt("AB", 1);
        earlier.SetInt("skins2", 1);
        ASSERT_TRUE(earlier.Save());
        Global::PlayerPrefsManager::Open(engine::PrefsFile::DefaultPath());
        scenes::Skins()->OnEnable();
        _app->afterRender = [this] { _pixels = engine::Screenshot::ReadFramebuffer(_app->width(), _app->height()); };
        Global::StaticInformation::SetIsTutorialFinished(true);  // the screen without the tutorial's panels
        _scene = &engine::SceneManager::LoadSceneImmediately("Start");
        _panel = _scene->FindObjectOfType<Start::AchievementsPanel>();
        ASSERT_NE(_panel, nullptr);
    }
    void TearDown() override {
        _app.reset();
        engine::SceneManager::Reset();
        _data.reset();
    }

    // The colour at a point of a widget in the last frame, given as fractions of its width and height
    // from its top-left corner.
    Rgb At(engine::Component& widget, float fx = 0.5f, float fy = 0.5f) const {
        const engine::Rect r = engine::RectTransform::Of(widget.gameObject())->GetScreenRect();
        const int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
        const size_t i = (static_cast<size_t>(_app->height() - 1 - y) * _app->width() + x) * 4;
        return {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f};
    }
    static bool Gold(Rgb c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.45f; }

    void Keep(const std::string& name) const { _shots.Keep(name, *_app, _pixels); }

    support::Shots _shots;
    std::unique_ptr<engine::App> _app;
    std::unique_ptr<support::GameData> _data;
    engine::Scene* _scene = nullptr;
    Start::AchievementsPanel* _panel = nullptr;
    std::vector<uint8_t> _pixels;
};

TEST_F(AchievementsWindowTest, BadgeShowsAndTheListLeadsWithTheRewardToClaim) {
    // Past the screen's fade-in.
    _app->RunFrames(30);
    auto& manager = *_panel->achievementsManager;
    ASSERT_TRUE(manager.notifier->activeInHierarchy());
    const Rgb badge = At(*manager.notifier->GetComponent<engine::RectTransform>(), 0.2f);
    EXPECT_GT(badge.r, 0.75f);
    EXPECT_LT(badge.g, 0.35f);
    Keep("achievements-closed.png");

    _panel->Open();
    _app->RunFrames(2);
    Keep("achievements-open.png");
    const auto rows = manager.Rows();
    ASSERT_GE(rows.size(), 3u);
    // First the one reward waiting, its button in gold and its bar filled.
    EXPECT_EQ(rows[0]->title->text, "First Blood: win your first match");
    EXPECT_EQ(rows[0]->sliderText->text, "1/1");
    EXPECT_TRUE(Gold(At(*rows[0]->claimButton)));
    const Rgb bar = At(*rows[0]->slider, 0.15f);
    EXPECT_GT(bar.g, 0.5f);
    EXPECT_GT(bar.g, bar.r + 0.2f);
    // A locked goal's button is dimmed, and the claimed one closes the list.
    EXPECT_FALSE(Gold(At(*rows[1]->claimButton)));
    EXPECT_EQ(rows.back()->title->text, "New Colours: own 2 skins");
    EXPECT_EQ(rows.back()->claimButton->GetComponentInChildren<engine::Text>(true)->text, "CLAIMED");

    // Claimed: the reward counts up in gold over the list.
    rows[0]->claimButton->Click();
    _app->RunFrames(6);
    Keep("achievements-claiming.png");
    engine::GameObject* popUp = _scene->Find("RewardPopUp");
    ASSERT_NE(popUp, nullptr);
    int gold = 0;
    for (float fx = 0.05f; fx < 1.0f; fx += 0.05f)
        for (float fy = 0.1f; fy < 1.0f; fy += 0.1f)
            gold += Gold(At(*popUp->GetComponent<engine::RectTransform>(), fx, fy));
    EXPECT_GT(gold, 5);
}

}  // namespace
