// The tutorial's flow on small scenes: which panel shows, how the tutorial ends, the map selection's
// overlay, the practice board's generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "match/Outpost.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Headless.h"
#include "tutorial/GenerateMapTutorial.h"
#include "tutorial/TutorialInputMapSelect.h"
#include "tutorial/TutorialManager.h"

namespace tutorial_test {
namespace {

using Global::PlayerPrefsManager;
using Global::StaticInformation;
using Tutorial::TutorialManager;

// Tests set the shared tutorial number or the stored flag first and call Make afterwards, because
// the components act on those values when the scene starts.
class TutorialFlowTest : public ::testing::Test {
protected:
    // A scene with a manager over panels of these numbers, and an object for the map selection's input.
    void Make(const std::vector<int>& steps, const std::string& sceneName = "Test") {
        h.Build(
            [this, steps](engine::Scene& s) {
                manager = s.CreateGameObject("Tutorial")->AddComponent<TutorialManager>();
                for (int step : steps) {
                    engine::GameObject* panel =
                        s.CreateGameObject(TutorialManager::PanelName(step), &manager->transform());
                    // Panels start hidden, so one that shows later was shown by the manager.
                    panel->SetActive(false);
                    manager->tutorialPanels.push_back(panel);
                }
                input = s.CreateGameObject("Input");
                overlay = manager->gameObject().AddComponent<Tutorial::TutorialInputMapSelect>();
                overlay->manager = manager;
                overlay->inputManager = input;
                // These four start hidden, while the two right arrow objects below start visible;
                // the tests check the change from this state.
                for (auto* slot : {&overlay->canvas1.leftArrowClickImage, &overlay->canvas1.leftArrowClickButton,
                                   &overlay->canvas3.RewardTextBox, &overlay->canvas3.ContinueButton})
                    *slot = &Hidden(s, "hidden");
                overlay->canvas1.rightArrowClickButton = s.CreateGameObject("right button");
                overlay->canvas1.rightArrowClickImage = s.CreateGameObject("right image");
            },
            sceneName);
        // One frame lets the new components start before a test looks at them.
        h.Step();
    }
    static engine::GameObject& Hidden(engine::Scene& s, const std::string& name) {
        engine::GameObject* object = s.CreateGameObject(name);
        object->SetActive(false);
        return *object;
    }
    // Names come in the order of the manager's list, and each panel is judged by its own active
    // flag.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& panel : manager->tutorialPanels)
            if (panel->activeSelf()) shown.push_back(panel->name);
        return shown;
    }

    // The engine is reset by the first member before the second one sets up the data folder and
    // registers scenes; destruction runs the other way round.
    support::Headless h;
    support::GameData data{"flow"};
    TutorialManager* manager = nullptr;
    Tutorial::TutorialInputMapSelect* overlay = nullptr;
    engine::GameObject* input = nullptr;
};

TEST_F(TutorialFlowTest, ExactlyThePanelOfTheCurrentNumberShows) {
    struct Case {
        int index;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {0, {"TutorialCanvas0"}},
        {3, {"TutorialCanvas3"}},  // not the one ending in 30
        {30, {"TutorialCanvas30"}},
        {7, {}},  // no panel of that number: all hidden
        {20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Each case builds the scene again under the same name, so nothing shown by the previous
        // number is left over.
        StaticInformation::tutorialIndex = c.index;
        Make({0, 3, 30, 1});
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(TutorialFlowTest, NextTutorialAdvancesTheSharedNumber) {
    StaticInformation::tutorialIndex = 0;
    Make({0, 1, 2});
    // The checks follow without a frame in between, so the number and the panels must change
    // within the call itself.
    manager->NextTutorial();
    EXPECT_EQ(StaticInformation::tutorialIndex, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"TutorialCanvas1"});
    manager->NextTutorial();
    EXPECT_EQ(Shown(), std::vector<std::string>{"TutorialCanvas2"});
}

TEST_F(TutorialFlowTest, AFinishedTutorialLeavesThePanelsHiddenAndTheInputOn) {
    // The flag is stored before the reset; the static copy then has to come from the store, as it
    // would after a restart.
    PlayerPrefsManager::UpdateIsTutorialFinished(true);
    StaticInformation::Reset();  // a new run reads the stored flag
    Make({0, 1});
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(input->activeSelf());
}

TEST_F(TutorialFlowTest, WhileTheTutorialRunsTheMapSelectionsOwnInputIsOff) {
    StaticInformation::tutorialIndex = 2;
    Make({2});
    EXPECT_FALSE(input->activeSelf());
}

TEST_F(TutorialFlowTest, EndingOnTheStartScreenStaysThereEndingElsewhereLoadsIt) {
    for (const std::string scene : {"Start", "StageSelect"}) {
        SCOPED_TRACE(scene);
        // The first pass finishes the tutorial, so both the static state and the stored flag are
        // put back before the second.
        StaticInformation::Reset();
        PlayerPrefsManager::UpdateIsTutorialFinished(false);
        StaticInformation::tutorialIndex = 1;
        // Panel 20 is included because it is the one expected at the end; the tutorial jumps to it
        // from 1 without passing the numbers between.
        Make({1, 20}, scene);
        manager->EndTutorial();
        EXPECT_TRUE(StaticInformation::IsTutorialFinished());
        EXPECT_TRUE(PlayerPrefsManager::GetIsTutorialFinished());
        // Ending must also save, so that the finished flag would survive the program stopping
        // right afterwards.
        EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
        EXPECT_EQ(StaticInformation::tutorialIndex, TutorialManager::kFinishedIndex);
        EXPECT_EQ(Shown(), std::vector<std::string>{"TutorialCanvas20"});
        // No frame is run after the end, so a load is still pending rather than done, and the
        // panels above could be read from the old scene.
        EXPECT_EQ(engine::SceneManager::loadPending(), scene != "Start");
    }
}

TEST_F(TutorialFlowTest, TheRewardsTextComesFirstThenItsContinueButtonThenNothing) {
    StaticInformation::tutorialIndex = 3;
    Make({3});
    struct Step {
        bool text, button;
    };
    // The first call shows the text, the second adds the button, and the third and fourth leave
    // both as they are.
    for (const Step& want : {Step{true, false}, Step{true, true}, Step{true, true}, Step{true, true}}) {
        overlay->OpenRewardTextBox();
        EXPECT_EQ(overlay->canvas3.RewardTextBox->activeSelf(), want.text);
        EXPECT_EQ(overlay->canvas3.ContinueButton->activeSelf(), want.button);
    }
    // The counter goes on counting after both are shown, so four calls give 4.
    EXPECT_EQ(overlay->_counter, 4);
}

TEST_F(TutorialFlowTest, TheArrowHintMovesFromTheRightArrowToTheLeftOnce) {
    Make({2});
    // The second call must leave the same picture as the first; a version that toggled the arrows
    // would fail here.
    for (int k = 0; k < 2; ++k) {
        overlay->RightArrowMapSelect();
        EXPECT_TRUE(overlay->canvas1.leftArrowClickImage->activeSelf());
        EXPECT_TRUE(overlay->canvas1.leftArrowClickButton->activeSelf());
        EXPECT_FALSE(overlay->canvas1.rightArrowClickButton->activeSelf());
        EXPECT_FALSE(overlay->canvas1.rightArrowClickImage->activeSelf());
    }
}

TEST_F(TutorialFlowTest, ThePracticeBoardsGeneratorListsItsAuthoredOutpostsInHierarchyOrder) {
    Tutorial::GenerateMapTutorial* empty = nullptr;
    Tutorial::GenerateMapTutorial* board = nullptr;
    std::vector<PlayScene::Outpost*> authored;
    h.Build([&](engine::Scene& s) {
        empty = s.CreateGameObject("Nothing")->AddComponent<Tutorial::GenerateMapTutorial>();
        board = s.CreateGameObject("Outposts")->AddComponent<Tutorial::GenerateMapTutorial>();
        auto* row = s.CreateGameObject("Row", &board->transform());
        authored.push_back(s.CreateGameObject("A", &board->transform())->AddComponent<PlayScene::Outpost>());
        // Row is the board's first child but gets its outpost after A, so it is put in front and
        // authored reads Row, A, B. This sets hierarchy order apart from the order in which the
        // components were added.
        authored.insert(authored.begin(), row->AddComponent<PlayScene::Outpost>());
        authored.push_back(s.CreateGameObject("B", &row->transform())->AddComponent<PlayScene::Outpost>());
    });
    // A board without outposts must cope with generating and end with an empty list. The other
    // board's list is filled without a call from here.
    empty->Generate();
    EXPECT_TRUE(empty->GETOutposts().empty());
    // Indices 0, 2, 1 stand for Row, B, A: a parent comes before its children, and B under Row
    // comes before Row's sibling A.
    EXPECT_EQ(board->GETOutposts(), (std::vector<PlayScene::Outpost*>{authored[0], authored[2], authored[1]}));
}

}  // namespace
}  // namespace tutorial_test
