// The practice match's edge cases, each with the mouse and by touch where the gesture exists there.
#include <functional>

#include "hud/MainCanvasController.h"
#include "hud/MinimapUIController.h"
#include "progress/PlayerPrefsManager.h"
#include "tutorial/TutorialScenes.h"

namespace tutorial_test {
namespace {

struct EdgeCase {
    // Becomes part of the test's name, so it must be unique and made of characters a test name
    // allows.
    const char* name;
    bool mouse, touch;  // the hands it applies to
    std::function<void(TutorialScenes&)> run;
};

void ZoomInNeverCompletesStepZero(TutorialScenes& l) {
    l.EnterPractice();
    const float before = l.gm->mainCamera->orthographicSize;
    if (l.byTouch) {
        l.Pinch(-1.0f, 30);
    } else {
        // Each notch is a queued frame of its own, at the middle of the 800 x 450 screen; the
        // camera moves only when Flush runs them.
        for (int k = 0; k < 12; ++k) l.h.Wheel(vec2(400.0f, 225.0f), 0.5f);
        l.h.Flush();
    }
    // Leaves time for a wrongly started glide to end and change the step before the checks look.
    l.h.StepSeconds(1.5f);
    // Proves that the zoom itself worked; otherwise an unchanged step would show nothing.
    EXPECT_LT(l.gm->mainCamera->orthographicSize, before);
    EXPECT_EQ(l.lesson->_index, 0);
    EXPECT_FALSE(l.lesson->IsGliding());
    // The panel numbers run five ahead of the lesson's steps: step 0 shows panel 5, and step 4
    // shows panel 9.
    EXPECT_EQ(l.ShownPanels(), l.Only(5));
    // Out past 5 still completes it afterwards.
    l.ZoomOut();
    if (l.byTouch) l.ZoomOut();
    l.AfterGlide();
    EXPECT_EQ(l.lesson->_index, 1);
}

void ASecondPressDuringAGlideSkipsNoStep(TutorialScenes& l) {
    l.EnterPractice();
    l.ZoomOut();
    l.AfterGlide();
    l.Press("TutorialCanvas6/Card/Continue");
    // Without a running glide the second press would be an ordinary one, and the case would test
    // nothing.
    ASSERT_TRUE(l.lesson->IsGliding());
    l.Press("TutorialCanvas6/Card/Continue");
    l.AfterGlide();
    // The two presses start from step 1 and must lead to 2, not 3. The shared number stays five
    // ahead, at 7.
    EXPECT_EQ(l.lesson->_index, 2);
    EXPECT_EQ(Global::StaticInformation::tutorialIndex, 7);
}

void TwoSelectedPiecesDoNotAttack(TutorialScenes& l) {
    l.EnterPractice();
    l.ToTheOutpostStep();
    l.SelectThePiece();
    l.SendItOntoTheOutpost();
    l.ToTheAttack();
    // At least three are needed, since others[2] is used below; the red group has four pieces, one
    // of them the lesson's own.
    std::vector<PlayScene::Piece*> others = l.OthersThanTheLessonsPiece();
    l.SelectAround({others[0], others[1]});
    ASSERT_EQ(l.Selected().size(), 2u);
    // The lesson takes note of the selection in its own frame, so one has to run between selecting
    // and pressing on the enemy.
    l.h.Step();
    l.PressAt(l.PieceOnScreen(*l.Blue()));
    // No attack order: the selection stays, so does the step's panel.
    EXPECT_TRUE(l.lesson->_allowInput);
    EXPECT_TRUE(l.lesson->canvas8->activeSelf());
    EXPECT_EQ(l.Selected().size(), 2u);
    // A third selected piece switches to the attack at the next frame.
    l.SelectAround({others[2]});
    // The first two pieces are still selected, so the third comes on top of them.
    ASSERT_GE(l.Selected().size(), 3u);
    l.h.Step();
    l.PressAt(l.PieceOnScreen(*l.Blue()));
    EXPECT_FALSE(l.lesson->_allowInput);
    EXPECT_TRUE(l.Selected().empty());
    EXPECT_FALSE(l.lesson->canvas8->activeSelf());
}

void AMouseRectangleInStepTwoSelectsNothing(TutorialScenes& l) {
    l.EnterPractice();
    l.ToTheOutpostStep();
    // The rectangle is drawn around the whole red group, so if rectangles worked in this step it
    // would be bound to catch a piece.
    l.SelectAround(l.Red().GetAllPieces());
    EXPECT_TRUE(l.Selected().empty());
    EXPECT_EQ(l.lesson->mode, "simpleClick");
}

void NoDoubleTapInStepTwo(TutorialScenes& l) {
    l.EnterPractice();
    l.ToTheOutpostStep();
    const vec2 p = l.PieceOnScreen(*l.lesson->playerPiece);
    // Down, up and down again at one spot is how a double tap begins. The finger is not lifted a
    // second time, so the mode is read while the second tap is still held.
    l.h.Touches({{0, engine::TouchPhase::Began, p, vec2(0.0f)}});
    l.h.Touches({{0, engine::TouchPhase::Ended, p, vec2(0.0f)}});
    l.h.Touches({{0, engine::TouchPhase::Began, p, vec2(0.0f)}});
    l.h.Flush();
    EXPECT_EQ(l.lesson->mode, "simpleClick");
}

void KillingTheEnemyByAnyMeansAdvancesStepThree(TutorialScenes& l) {
    l.EnterPractice();
    l.ToTheOutpostStep();
    l.SelectThePiece();
    l.SendItOntoTheOutpost();
    l.ToTheAttack();
    // Damage equal to its whole health kills the piece without any order from the player, so the
    // step cannot depend on the attack gesture.
    l.Blue()->TakeDamage(l.Blue()->GetHealth(), nullptr);
    ASSERT_TRUE(l.h.StepUntil([&l] { return !l.lesson->bluePiece; }, 3.0f));
    // Once the piece is gone the lesson gets one more frame to react to it.
    l.h.Step();
    EXPECT_EQ(l.lesson->_index, 4);
    EXPECT_TRUE(l.lesson->_allowInput);
    EXPECT_EQ(l.ShownPanels(), l.Only(9));
    // The practice decides nothing: no win is counted, no game-over screen.
    EXPECT_EQ(Global::PlayerPrefsManager::GetDifficultyWinCount(Global::StaticInformation::difficulty), 0);
    EXPECT_FALSE(l.h.Find("GameOverCanvas"));
}

void TheGroupsNeverSpawnAndShowTheirPiecesFromTheFirstFrame(TutorialScenes& l) {
    l.EnterPractice();
    auto* bars = l.h.FindOfType<PlayScene::MainCanvasController>();
    auto* minimap = l.h.FindOfType<PlayScene::MinimapUIController>();
    const size_t red = l.Red().GetAllPieces().size(),
                 blue = l.gm->GetGroup(PlayScene::Alliance::Blue)->GetAllPieces().size();
    EXPECT_EQ(red, 4u);
    EXPECT_EQ(blue, 1u);
    // Equal totals rule out bars and circles without a piece, and the lookups below rule out a
    // piece without them. With 4 red and 1 blue there are five of each.
    EXPECT_EQ(bars->healthBarCount(), red + blue);
    EXPECT_EQ(minimap->circleCount(), red + blue);
    for (PlayScene::AllianceGroup* group : l.gm->allianceGroups)
        for (PlayScene::Piece* p : group->GetAllPieces()) {
            EXPECT_NE(bars->FindHealthBar(p), nullptr);
            EXPECT_NE(minimap->FindUICircle(p), nullptr);
        }
    // About 1800 frames, during which any spawning would raise the counts taken above.
    l.h.StepSeconds(30.0f);
    EXPECT_EQ(l.Red().GetAllPieces().size(), red);
    EXPECT_EQ(l.gm->GetGroup(PlayScene::Alliance::Blue)->GetAllPieces().size(), blue);
    EXPECT_EQ(bars->healthBarCount(), red + blue);
}

// A case runs only if it is listed here. The rectangle is a mouse gesture and the double tap a
// touch gesture, so those two have one hand each.
const EdgeCase kCases[] = {
    {"ZoomInNeverCompletesStepZero", true, true, ZoomInNeverCompletesStepZero},
    {"ASecondPressDuringAGlideSkipsNoStep", true, true, ASecondPressDuringAGlideSkipsNoStep},
    {"TwoSelectedPiecesDoNotAttack", true, true, TwoSelectedPiecesDoNotAttack},
    {"AMouseRectangleInStepTwoSelectsNothing", true, false, AMouseRectangleInStepTwoSelectsNothing},
    {"NoDoubleTapInStepTwo", false, true, NoDoubleTapInStepTwo},
    {"KillingTheEnemyByAnyMeansAdvancesStepThree", true, true, KillingTheEnemyByAnyMeansAdvancesStepThree},
    {"TheGroupsNeverSpawnAndShowTheirPiecesFromTheFirstFrame", true, true,
     TheGroupsNeverSpawnAndShowTheirPiecesFromTheFirstFrame},
};

// The fixture is itself the TutorialScenes object that the case functions take, so each case gets
// a fresh one.
class PracticeEdgeCase : public TutorialScenes, public ::testing::WithParamInterface<std::tuple<EdgeCase, bool>> {};

TEST_P(PracticeEdgeCase, Holds) {
    const auto& [edge, touch] = GetParam();
    // Chosen before the case runs, because the cases branch on byTouch.
    UseTouch(touch);
    edge.run(*this);
}

// Every case with each of the hands it applies to.
std::vector<std::tuple<EdgeCase, bool>> WithHands() {
    // Five cases with both hands and two with one make 12 tests.
    std::vector<std::tuple<EdgeCase, bool>> out;
    for (const EdgeCase& c : kCases) {
        if (c.mouse) out.emplace_back(c, false);
        if (c.touch) out.emplace_back(c, true);
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, PracticeEdgeCase, ::testing::ValuesIn(WithHands()), [](const auto& info) {
    // The suffix keeps the two runs of a case apart, as in NoDoubleTapInStepTwo_Touch.
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "_Touch" : "_Mouse");
});

}  // namespace
}  // namespace tutorial_test
