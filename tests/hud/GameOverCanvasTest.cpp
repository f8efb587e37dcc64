/*
 * Checks the screen shown when a match is decided: its title, sound, look, coin count and coin
 * rain, and the two ways to leave it. Screen builds the scene by hand and keeps pointers to its
 * parts. The fixture's BuildMatch loads that scene under a chosen name, which together with the
 * difficulty decides the reward. Tests then call ShowWin or ShowLost and step frames to let the
 * running routines do their work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/GameOverCanvas.h"
#include "progress/StaticInformation.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// The raw pointers refer to objects of the scene built last. Build sets them all again, so a
// Screen can be used over several loads.
struct Screen {
    Global::GameOverCanvas* canvas = nullptr;
    Camera* camera = nullptr;
    Text* title = nullptr;
    Text* coins = nullptr;
    Image* coinIcon = nullptr;
    GameObject* rain = nullptr;
    AudioSource* win = nullptr;
    AudioSource* lost = nullptr;
    PostProcessVolume* volume = nullptr;
    // Three separate profiles, so that comparing pointers tells which look is on the volume.
    std::shared_ptr<PostProcessProfile> winLook = std::make_shared<PostProcessProfile>();
    std::shared_ptr<PostProcessProfile> loseLook = std::make_shared<PostProcessProfile>();
    std::shared_ptr<PostProcessProfile> matchLook = std::make_shared<PostProcessProfile>();

    void Build(Scene& s) {
        GameObject* cam = s.CreateGameObject("Main Camera");
        cam->tag = Camera::kMainCameraTag;
        camera = cam->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;

        volume = s.CreateGameObject("PostProcess")->AddComponent<PostProcessVolume>();
        volume->profile = matchLook;

        GameObject* root = s.CreateGameObject("GameOverCanvas");
        root->AddComponent<Canvas>();
        RectTransform::Of(*root);
        // 16000 silent samples at 8000 a second last 2 seconds, long enough for a jingle to be
        // still playing when a test checks it a few frames later.
        const auto clip = AudioClip::Create("jingle", 8000, 1, std::vector<float>(16000, 0.0f));
        win = root->AddComponent<AudioSource>();
        win->clip = clip;
        // Off on both sources, so one that plays can only have been started by the canvas.
        win->playOnAwake = false;
        lost = root->AddComponent<AudioSource>();
        lost->clip = clip;
        lost->playOnAwake = false;
        canvas = root->AddComponent<Global::GameOverCanvas>();

        title = s.CreateGameObject("Title", &root->transform())->AddComponent<Text>();
        title->text = "Game over";
        coins = s.CreateGameObject("Coins", &root->transform())->AddComponent<Text>();
        coins->text = "authored";
        coinIcon = s.CreateGameObject("CoinIcon", &root->transform())->AddComponent<Image>();
        // Icon and rain start switched off, so that finding them on proves that the win turned
        // them on.
        coinIcon->SetEnabled(false);
        rain = s.CreateGameObject("RainingCoins", &root->transform());
        // The authored scale that the camera's size multiplies; x and y differ from z so that a
        // test can tell the axes are scaled from it.
        rain->transform().SetLocalScale(vec3(2.0f, 2.0f, 1.0f));
        rain->SetActive(false);
        auto* button = s.CreateGameObject("TryAgain", &root->transform())->AddComponent<Button>();

        canvas->gameOverText = title;
        canvas->coinsText = coins;
        canvas->coinsImage = coinIcon;
        canvas->rainingCoinsCanvas = rain;
        canvas->audioWin = win;
        canvas->audioLost = lost;
        canvas->volume = volume;
        canvas->winProfile = winLook;
        canvas->loseProfile = loseLook;
        canvas->tryAgainButton = button;
        root->SetActive(false);  // hidden until the match is decided
    }
};

class GameOverCanvasTest : public ::testing::Test {
protected:
    // Difficulty and the other shared values are static and outlive a test, so they are cleared on
    // both sides of it.
    void SetUp() override { Global::StaticInformation::Reset(); }
    void TearDown() override { Global::StaticInformation::Reset(); }

    void BuildMatch(const std::string& sceneName) {
        // Registered before the match scene, so that it is the first of the build, the one Menu
        // goes back to. The match builder fills the fixture's own screen, so its pointers are
        // fresh after each load.
        SceneManager::Register("Start", [](Scene& s) { s.CreateGameObject("StartScreen"); });
        h.Build([this](Scene& s) { screen.Build(s); }, sceneName);
        h.Step();
    }
    // The coin texts shown, one per frame, until the count ends.
    std::vector<std::string> CountTexts(int maxFrames) {
        // Starts with the text as it stands before any frame, so the list is one longer than the
        // number of frames stepped. The frame limit keeps a count that never ends from hanging the
        // test. Any routine on the canvas keeps the loop going, not just the count.
        std::vector<std::string> seen{screen.coins->text};
        for (int i = 0; i < maxFrames && screen.canvas->runningRoutines() > 0; ++i) {
            h.Step();
            seen.push_back(screen.coins->text);
        }
        return seen;
    }

    support::Headless h;
    Screen screen;
};

TEST_F(GameOverCanvasTest, WinShowsTheTitleTheCoinsTheRainTheSoundAndTheLook) {
    BuildMatch("Map0");
    screen.canvas->ShowWin();
    EXPECT_EQ(screen.title->text, "YOU WIN!");
    EXPECT_EQ(screen.title->outlineColor, vec4(0, 1, 0, 1));
    EXPECT_TRUE(screen.canvas->gameObject().activeSelf());
    EXPECT_TRUE(screen.coinIcon->enabled());
    // True only if both the rain and the root above it are active, so this also covers the canvas
    // being shown.
    EXPECT_TRUE(screen.rain->activeInHierarchy());
    EXPECT_TRUE(screen.win->isPlaying());
    EXPECT_FALSE(screen.lost->isPlaying());
    EXPECT_EQ(screen.volume->profile, screen.winLook);
    // No frame has run since ShowWin, so the call itself must replace the authored text.
    EXPECT_EQ(screen.coins->text, "+0");
}

TEST_F(GameOverCanvasTest, LossShowsTheTitleTheSoundAndTheLookAndLeavesTheCoinsAsAuthored) {
    BuildMatch("Map0");
    screen.canvas->ShowLost();
    // Gives a count or a rain started by mistake ten frames to show up before the checks that
    // nothing changed.
    h.Step(10);
    EXPECT_EQ(screen.title->text, "YOU LOSE!");
    EXPECT_EQ(screen.title->outlineColor, vec4(1, 0, 0, 1));
    EXPECT_TRUE(screen.canvas->gameObject().activeSelf());
    EXPECT_TRUE(screen.lost->isPlaying());
    EXPECT_FALSE(screen.win->isPlaying());
    EXPECT_EQ(screen.volume->profile, screen.loseLook);
    EXPECT_EQ(screen.coins->text, "authored");
    EXPECT_FALSE(screen.coinIcon->enabled());
    EXPECT_FALSE(screen.rain->activeSelf());
}

struct CountCase {
    std::string scene;
    int difficulty;
    int reward;
};

TEST_F(GameOverCanvasTest, TheRewardCountsUpFromZeroInAboutASecondAndAHalf) {
    // Map2 at hard pays 75, Map0 at easy 20; a scene without a reward row pays nothing.
    const std::vector<CountCase> cases = {{"Map2", 2, 75}, {"Map0", 0, 20}, {"Match", 0, 0}, {"Map9", 1, 0}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.scene);
        // Set before the match is built and the win is shown, so the reward is worked out from
        // this case's scene and difficulty.
        Global::StaticInformation::difficulty = c.difficulty;
        BuildMatch(c.scene);
        screen.canvas->rainingCoinsCanvas = nullptr;  // so the count is the only routine left running
        screen.canvas->ShowWin();
        // 300 frames are 5 seconds at 60 a second, well over the 1.5 the count should take.
        const std::vector<std::string> seen = CountTexts(300);
        ASSERT_GE(seen.size(), 2u);
        EXPECT_EQ(seen.front(), "+0");
        EXPECT_EQ(seen.back(), "+" + std::to_string(c.reward));
        // The shown number may stay the same from one frame to the next, but must never fall or
        // pass the reward.
        int last = 0;
        for (const std::string& text : seen) {
            ASSERT_EQ(text[0], '+');
            const int shown = std::stoi(text.substr(1));
            EXPECT_GE(shown, last);
            EXPECT_LE(shown, c.reward);
            last = shown;
        }
        if (c.reward == 0) {
            EXPECT_EQ(seen.size(), 2u);  // "+0", and the next frame ends it
        } else {
            // 1.5 s of 1/60 s frames, give or take the first and last frame.
            EXPECT_NEAR(static_cast<double>(seen.size()), 92.0, 2.0);
            // Halfway through, the number must already be above zero; a count that waits and then
            // jumps to the reward would fail here.
            EXPECT_GT(seen.size() > 3 ? std::stoi(seen[seen.size() / 2].substr(1)) : 0, 0);
        }
    }
}

TEST_F(GameOverCanvasTest, RainingCoinsFollowTheZoomForFiveSeconds) {
    BuildMatch("Map0");
    screen.canvas->ShowWin();
    // The authored scale (2, 2, 1) times the camera's size 5, already in place before the first
    // frame.
    EXPECT_EQ(screen.rain->transform().localScale(), vec3(10.0f, 10.0f, 5.0f));
    h.StepSeconds(1.0f);
    screen.camera->orthographicSize = 3.0f;
    h.Step();
    // 2 x 3 = 6 and 1 x 3 = 3. The factor goes on the authored scale; applied to the current 10 it
    // would give 30.
    EXPECT_EQ(screen.rain->transform().localScale(), vec3(6.0f, 6.0f, 3.0f));
    // Brings the time since the win to about 5.5 seconds, past the end of the follow. The new size
    // 8 would give (16, 16, 8), so the scale staying at (6, 6, 3) shows that it has stopped.
    h.StepSeconds(4.5f);
    screen.camera->orthographicSize = 8.0f;
    h.Step(5);
    EXPECT_EQ(screen.rain->transform().localScale(), vec3(6.0f, 6.0f, 3.0f));
}

TEST_F(GameOverCanvasTest, MenuLoadsTheFirstSceneOfTheBuild) {
    BuildMatch("Map1");
    screen.canvas->ShowLost();
    screen.canvas->Menu();
    // The load goes through when a frame runs, not inside Menu().
    h.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Start");
    EXPECT_NE(h.Find("StartScreen"), nullptr);
}

TEST_F(GameOverCanvasTest, ReloadLoadsTheSameMatchAfresh) {
    BuildMatch("Map3");
    screen.canvas->ShowWin();
    // A Ref reads as false once its object is destroyed, so it can be tested after the load, where
    // a raw pointer would dangle.
    Ref<GameObject> before = &screen.canvas->gameObject();
    screen.canvas->Reload();
    // The load runs the builder again, so from here screen.canvas is the new scene's canvas.
    h.Step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Map3");
    EXPECT_FALSE(before);
    // A fresh screen, hidden again.
    EXPECT_FALSE(screen.canvas->gameObject().activeSelf());
}

}  // namespace
