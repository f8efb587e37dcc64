// The tutorial as a new player goes through it, once with the mouse and once by touch: from a fresh
// store's first start screen over the map selection and the practice match's seven steps back to the start
// screen, and the next run shows no panel.
#include "engine/physics/Collider.h"
#include "menus/MapSelectManager.h"
#include "menus/UiMode1.h"
#include "progress/PlayerPrefsManager.h"
#include "tutorial/TutorialScenes.h"

namespace tutorial_test {
namespace {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

struct Hands {
    const char* name;
    bool touch;
};

class TutorialWalkTest : public TutorialScenes, public ::testing::WithParamInterface<Hands> {
protected:
    void SetUp() override { UseTouch(GetParam().touch); }

    void ArriveIn(const std::string& scene) {
        ASSERT_TRUE(h.StepUntil([&] { return engine::SceneManager::activeSceneName() == scene; }, 3.0f)) << scene;
        h.Step(2);
    }
    bool MapSelectionTakesSwipes() { return h.Find("Input") != nullptr; }

    // The practice match, step by step, by the inputs each step asks for.
    void PlayThePracticeMatch() {
        FindLesson();
        EXPECT_EQ(ShownPanels(), Only(5));
        EXPECT_EQ(ShownPanels(), Only(5));
        EXPECT_EQ(lesson->_isAndroid, byTouch);
        // The run's deselect button is off for the lesson; the stored setting stays as it was.
        EXPECT_EQ(Global::StaticInformation::DeselectButton(), 0);
        EXPECT_EQ(Global::PlayerPrefsManager::GetDeselectButton(), 1);

        // 0: zoom out past size 5; the camera glides to the whole board.
        ZoomOut();
        EXPECT_FALSE(lesson->_allowInput);
        EXPECT_TRUE(lesson->IsGliding());
        AfterGlide();
        EXPECT_EQ(lesson->_index, 1);
        EXPECT_EQ(gm->mainCamera->orthographicSize, 7.3f);
        EXPECT_EQ(gm->mainCamera->transform().position(), lesson->_zoomedOutCam);
        EXPECT_EQ(ShownPanels(), Only(6));

        // 1: the panel's button glides to the outpost.
        Press("TutorialCanvas6/Card/Continue");
        AfterGlide();
        EXPECT_EQ(lesson->_index, 2);
        EXPECT_EQ(gm->mainCamera->orthographicSize, 1.3f);
        EXPECT_TRUE(lesson->_allowInput);
        EXPECT_EQ(ShownPanels(), Only(7));

        // 2: select the piece (the hint moves to the outpost), then send it onto the outpost.
        EXPECT_TRUE(lesson->clickOnPlayerImage->activeSelf());
        EXPECT_FALSE(lesson->clickOnOutpostImage->activeSelf());
        PressAt(PieceOnScreen(*lesson->playerPiece));
        ASSERT_TRUE(lesson->playerPiece->isSelected);
        h.Step();
        EXPECT_FALSE(lesson->clickOnPlayerImage->activeSelf());
        EXPECT_TRUE(lesson->clickOnOutpostImage->activeSelf());
        PressAt(OutpostOnScreen());
        ASSERT_TRUE(h.StepUntil([this] { return lesson->playerPiece->isInvading; }, 8.0f));
        h.Step();
        EXPECT_FALSE(lesson->_allowInput);
        EXPECT_FALSE(lesson->clickOnOutpostImage->activeSelf());
        EXPECT_FALSE(lesson->clickOnPlayerTextBox->activeSelf());

        // 2 -> 3: the enemy comes onto the outpost, awake.
        ToTheAttack();
        ASSERT_NE(Blue(), nullptr);
        EXPECT_TRUE(Blue()->enabled());
        EXPECT_EQ(ShownPanels(), Only(8));
        EXPECT_EQ(gm->mainCamera->orthographicSize, 2.04f);

        // 3: select three, then attack the enemy.
        SelectAround(OthersThanTheLessonsPiece());
        ASSERT_GE(Selected().size(), 3u);
        h.Step();
        PressAt(PieceOnScreen(*Blue()));
        EXPECT_FALSE(lesson->_allowInput);
        EXPECT_TRUE(Selected().empty());
        EXPECT_FALSE(lesson->canvas8->activeSelf());
        for (PlayScene::Piece* p : OthersThanTheLessonsPiece()) EXPECT_NE(p->GetAttackEvent(), nullptr);
        ASSERT_TRUE(h.StepUntil([this] { return !lesson->bluePiece; }, 20.0f));
        h.Step();
        EXPECT_EQ(lesson->_index, 4);
        EXPECT_TRUE(lesson->_allowInput);
        EXPECT_EQ(ShownPanels(), Only(9));

        // 4: read, go on.
        Press("TutorialCanvas9/Card/Continue");
        EXPECT_EQ(lesson->_index, 5);
        EXPECT_EQ(ShownPanels(), Only(10));

        // 5: turn the deselect button on in the settings; the panel's continue parts appear.
        EXPECT_FALSE(lesson->canvas10.continueButton->activeSelf());
        PressAt(CentreOf(*h.Find("SettingsButton")));
        ASSERT_NE(h.Find("DeselectToggle"), nullptr) << "the settings window is open";
        PressAt(CentreOf(*h.Find("DeselectToggle")));
        EXPECT_EQ(Global::StaticInformation::DeselectButton(), 1);
        h.Step();
        EXPECT_TRUE(lesson->canvas10.continueButton->activeSelf());
        EXPECT_TRUE(lesson->canvas10.bgFull->activeSelf());
        EXPECT_TRUE(lesson->canvas10.clickSymbol->activeSelf());
        PressAt(CentreOf(*h.Find("Close")));
        Press("TutorialCanvas10/Continue");
        EXPECT_EQ(lesson->_index, 6);
        EXPECT_EQ(ShownPanels(), Only(11));

        // 6: free play: every piece can be clicked now; the last panel's Finish ends the tutorial and
        // stores the flag.
        h.Step();
        EXPECT_TRUE(lesson->_colliderEnabledOnAll);
        for (PlayScene::Piece* p : Red().GetAllPieces()) EXPECT_TRUE(p->GetComponent<engine::Collider>()->enabled());
        Press("TutorialCanvas11/Finish");
        EXPECT_TRUE(Global::StaticInformation::IsTutorialFinished());
        EXPECT_TRUE(Global::PlayerPrefsManager::GetIsTutorialFinished());
        EXPECT_EQ(Global::StaticInformation::tutorialIndex, 20);
    }
};

TEST_P(TutorialWalkTest, FromAFreshStoresFirstRunThroughTheThreeScenesAndNeverAgain) {
    // The start screen: the welcome, then the menu's own play button.
    h.Load("Start");
    h.Step(2);
    EXPECT_EQ(ShownPanels(), Only(0));
    Press("TutorialCanvas0/Card/Continue");
    EXPECT_EQ(ShownPanels(), Only(1));
    Press("TutorialCanvas1/Play");
    ArriveIn("StageSelect");

    // The map selection: its own swipes are off; the arrows, then the reward.
    EXPECT_EQ(ShownPanels(), Only(2));
    EXPECT_FALSE(MapSelectionTakesSwipes());
    auto* maps = h.FindOfType<MapSelect::MapSelectManager>();
    auto* carousel = h.FindOfType<MapSelect::UiMode1>();
    Press("TutorialCanvas2/RightArrow");
    ASSERT_TRUE(h.StepUntil([&] { return !carousel->IsMoving(); }, 2.0f));
    EXPECT_EQ(maps->CurrentMapNumber(), 1);
    Press("TutorialCanvas2/LeftArrow");
    ASSERT_TRUE(h.StepUntil([&] { return !carousel->IsMoving(); }, 2.0f));
    EXPECT_EQ(maps->CurrentMapNumber(), 0);
    EXPECT_EQ(ShownPanels(), Only(3));
    Press("TutorialCanvas3/Reward");
    ASSERT_TRUE(h.StepUntil(
        [&] {
            return Widget(scenes::TutorialPanels::kCanvasName, "TutorialCanvas3/RewardTextBox/ContinueButton")
                ->activeSelf();
        },
        2.0f));
    Press("TutorialCanvas3/RewardTextBox/ContinueButton");
    EXPECT_EQ(ShownPanels(), Only(4));
    Press("TutorialCanvas4/Card/Practice");
    ArriveIn("Tutorial");

    PlayThePracticeMatch();

    // The start screen comes back without a panel.
    ArriveIn("Start");
    EXPECT_TRUE(ShownPanels().empty());

    // The next run of the program reads the flag: no panel anywhere, the map selection takes swipes.
    PlayerPrefsManager::Reset();
    StaticInformation::Reset();
    h.Load("Start");
    h.Step(2);
    EXPECT_TRUE(ShownPanels().empty());
    h.Load("StageSelect");
    h.Step(2);
    EXPECT_TRUE(ShownPanels().empty());
    EXPECT_TRUE(MapSelectionTakesSwipes());

    // Until the player asks: the tutorial button starts it again from the first panel.
    h.Load("Start");
    h.Step(2);
    PressAt(CentreOf(*h.Find("Tutorial")));
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
    EXPECT_EQ(ShownPanels(), Only(0));
}

INSTANTIATE_TEST_SUITE_P(Hands, TutorialWalkTest, ::testing::Values(Hands{"Mouse", false}, Hands{"Touch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A player can leave the tutorial from any of its panels, in every scene: it ends as finished.
TEST_F(TutorialScenes, SkipOnAnyPanelEndsTheTutorialAsFinished) {
    struct Case {
        const char* scene;
        int step;
    };
    for (const Case& c : {Case{"Start", 0}, Case{"Start", 1}, Case{"StageSelect", 2}, Case{"StageSelect", 3},
                          Case{"StageSelect", 4}, Case{"Tutorial", 5}, Case{"Tutorial", 8}, Case{"Tutorial", 11}}) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.step));
        PlayerPrefsManager::UpdateIsTutorialFinished(false);
        StaticInformation::SetIsTutorialFinished(false);
        StaticInformation::tutorialIndex = c.step;
        h.Load(c.scene);
        h.Step(2);
        ASSERT_EQ(ShownPanels(), Only(c.step));
        Press(Tutorial::TutorialManager::PanelName(c.step) + "/Skip");
        EXPECT_TRUE(PlayerPrefsManager::GetIsTutorialFinished());
        EXPECT_TRUE(ShownPanels().empty());
        h.Step(2);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    }
}

}  // namespace
}  // namespace tutorial_test
