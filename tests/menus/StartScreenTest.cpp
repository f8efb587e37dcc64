// The start screen's menu: the way to the map selection through the fade, by mouse and by touch; the keys;
// the settings with the quality; the tutorial, the privacy policy and quitting.
#include "menus/StartScreen.h"

#include <vector>

#include "engine/platform/AppServices.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MapSelectManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace start_test {
namespace {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

struct Hands {
    const char* name;
    bool touch;
};

class StartWalkTest : public StartScreen, public ::testing::WithParamInterface<Hands> {};

TEST_P(StartWalkTest, PlayFadesOutThenOpensTheMapSelectionWhoseBackReturnsHere) {
    Enter();
    Press("Play", GetParam().touch);
    // The screen darkens while the start screen stays; the map selection comes once it is dark.
    std::vector<float> cover;
    while (engine::SceneManager::activeSceneName() == "Start" && cover.size() < 120) {
        cover.push_back(h.Find("Cover")->GetComponent<engine::Image>()->color.a);
        h.Step();
    }
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "StageSelect");
    ASSERT_GE(cover.size(), 10u);
    for (size_t k = 1; k < cover.size(); ++k) EXPECT_GE(cover[k], cover[k - 1]) << "frame " << k;
    EXPECT_GT(cover.back(), 0.9f);

    h.Step(2);
    auto* manager = h.FindOfType<MapSelect::MapSelectManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->CurrentStage(), 0);
    // The carousel's back is the way home, and home has a new backdrop.
    Press("Back", GetParam().touch);
    h.Step(2);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    EXPECT_NE(h.FindOfType<Start::GameMangerStart>(), nullptr);
}

TEST_P(StartWalkTest, TheShopOpensAndItsBackReturnsHere) {
    Enter();
    Press("Shop", GetParam().touch);
    h.Step();
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Shop");
    h.Step(2);
    Press("Back", GetParam().touch);
    h.Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    h.Step(2);
    EXPECT_NE(h.FindOfType<Start::StartMainCanvas>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ByMouseAndByTouch, StartWalkTest,
                         ::testing::Values(Hands{"Mouse", false}, Hands{"Touch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class StartMenuTest : public StartScreen {};

TEST_F(StartMenuTest, TheKeysMoveTheFocusPressTheFocusedButtonAndEscapeOnlyClosesAPanel) {
    Enter();
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(Shown("FocusFrame")) << "no frame before the keys are used";
    EXPECT_EQ(keys->focused(), 0);  // Play

    PressKey(SDLK_DOWN);
    EXPECT_EQ(keys->focused(), 1);  // Shop
    EXPECT_TRUE(Shown("FocusFrame"));
    PressKey(SDLK_TAB);
    EXPECT_EQ(keys->focused(), 2);  // Settings
    PressKey(SDLK_TAB, SDLK_LSHIFT);
    EXPECT_EQ(keys->focused(), 1);
    PressKey(SDLK_UP);
    PressKey(SDLK_UP);  // round the top to the last button
    EXPECT_EQ(keys->focused(), static_cast<int>(keys->buttons.size()) - 1);
    PressKey(SDLK_DOWN);
    EXPECT_EQ(keys->focused(), 0);
    // The frame sits round the focused button, just before it among its siblings.
    auto* frame = engine::RectTransform::Of(*h.Find("FocusFrame"));
    auto* play = engine::RectTransform::Of(*h.Find("Play"));
    const engine::Rect f = frame->GetScreenRect(), p = play->GetScreenRect();
    EXPECT_LT(f.xMin(), p.xMin());
    EXPECT_GT(f.xMax(), p.xMax());
    EXPECT_EQ(frame->transform().GetSiblingIndex() + 1, play->transform().GetSiblingIndex());

    // Settings by Enter; Escape closes it and does nothing more.
    PressKey(SDLK_DOWN);
    PressKey(SDLK_DOWN);
    PressKey(SDLK_RETURN);
    EXPECT_TRUE(Shown("SettingsPanel"));
    PressKey(SDLK_DOWN);  // the menu keys rest while a panel is open
    EXPECT_EQ(keys->focused(), 2);
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("SettingsPanel"));
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");

    // With the quality list open, Escape closes the list and leaves the window open.
    PressKey(SDLK_RETURN);
    ASSERT_TRUE(Shown("SettingsPanel"));
    Click("QualityDropdown");
    ASSERT_NE(engine::Dropdown::expanded(), nullptr);
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(engine::Dropdown::expanded(), nullptr);
    EXPECT_TRUE(Shown("SettingsPanel"));
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("SettingsPanel"));

    // Enter on Play goes through the fade to the map selection.
    PressKey(SDLK_UP);
    PressKey(SDLK_UP);
    ASSERT_EQ(keys->focused(), 0);
    PressKey(SDLK_RETURN);
    EXPECT_TRUE(h.StepUntil([] { return engine::SceneManager::activeSceneName() == "StageSelect"; }, 2.0f));
}

TEST_F(StartMenuTest, TheStoredQualityIsShownAndAppliedAndTheDropDownChangesIt) {
    PlayerPrefsManager::SetQuality(2);
    PlayerPrefsManager::Save();
    engine::AppServices::SetVSyncCount(1);
    Enter();
    EXPECT_EQ(engine::AppServices::qualityLevel(), 2);
    EXPECT_EQ(engine::AppServices::targetFrameRate(), 300);
    EXPECT_EQ(engine::AppServices::vSyncCount(), 0);
    engine::Dropdown* quality = canvas->qualityDropdown.get();
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->value(), 2);
    EXPECT_EQ(quality->captionText->text, "High");

    // The settings button shows and hides the window; on the start screen it has no way back to itself.
    EXPECT_FALSE(Shown("SettingsPanel"));
    Click("Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    EXPECT_EQ(h.Find("BackToStart"), nullptr);

    // Low, the list's first row.
    Click("QualityDropdown");
    ASSERT_TRUE(quality->IsExpanded());
    const engine::Rect row = quality->ItemRect(0);
    // The list's space is the pointer's, in pixels up from the bottom.
    const engine::vec3 centre = quality->transform().TransformPoint(engine::vec3(row.center(), 0.0f));
    h.Click(engine::vec2(centre));
    h.Flush();
    h.Step();
    EXPECT_EQ(quality->value(), 0);
    EXPECT_EQ(quality->captionText->text, "Low");
    EXPECT_EQ(PlayerPrefsManager::GetQuality(), 0);
    EXPECT_EQ(engine::AppServices::qualityLevel(), 0);
    EXPECT_EQ(engine::AppServices::targetFrameRate(), 30);

    Click("Settings");
    EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(StartMenuTest, TheTutorialButtonStartsTheTutorialAfresh) {
    PlayerPrefsManager::UpdateIsTutorialFinished(true);
    StaticInformation::SetIsTutorialFinished(true);
    StaticInformation::tutorialIndex = 20;
    Enter();
    Click("Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));

    // The flags are reset, the settings go and the tutorial's first panel shows; the scene stays.
    int started = 0;
    canvas->startTutorial.AddListener([&] { ++started; });
    Click("Tutorial");
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
    EXPECT_FALSE(StaticInformation::IsTutorialFinished());
    EXPECT_EQ(StaticInformation::tutorialIndex, 0);
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("TutorialCanvas0"));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    // The flag is on disk at once.
    PlayerPrefsManager::Reset();
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
}

TEST_F(StartMenuTest, ThePrivacyPolicyOpensItsSecureAddressAndQuitEndsTheGame) {
    Enter();
    Click("PrivacyPolicy");
    EXPECT_EQ(engine::AppServices::lastOpenedURL(), canvas->PrivacyPolicy);
    EXPECT_EQ(canvas->PrivacyPolicy.rfind("https://", 0), 0u);
    EXPECT_FALSE(engine::AppServices::quitRequested());
    Click("Quit");
    EXPECT_TRUE(engine::AppServices::quitRequested());
}

TEST_F(StartMenuTest, TheAchievementsListKeepsItsKeysAndAClaimShowsInTheBalance) {
    StaticInformation::difficulty = 0;
    PlayerPrefsManager::UpdateWinsPlusOne();  // one win: "First Blood" waits to be claimed
    Enter();
    ASSERT_NE(canvas->achievementsManager.get(), nullptr);
    EXPECT_TRUE(Shown("AchievementsNotifier"));
    EXPECT_EQ(h.Find("Coins")->GetComponent<engine::Text>()->text, "10 coins");

    // The list opens over the settings; Enter claims its first reward rather than pressing Play.
    Click("Settings");
    Click("AchievementsButton");
    ASSERT_TRUE(Shown("AchievementsWindow"));
    PressKey(SDLK_RETURN);
    h.StepSeconds(1.0f);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 20);
    EXPECT_EQ(h.Find("Coins")->GetComponent<engine::Text>()->text, "20 coins");
    // One Escape closes the list alone, the next the settings.
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("AchievementsWindow"));
    EXPECT_TRUE(Shown("SettingsPanel"));
    EXPECT_FALSE(Shown("AchievementsNotifier"));
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(StartMenuTest, TheTitleAndTheCoinsAreShown) {
    PlayerPrefsManager::UpdateCoins(345);
    Enter();
    EXPECT_EQ(h.Find("Title")->GetComponent<engine::Text>()->text, "Quillmoor");
    EXPECT_EQ(h.Find("Coins")->GetComponent<engine::Text>()->text, "345 coins");
}

}  // namespace
}  // namespace start_test
