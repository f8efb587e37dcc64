// The map selection from the carousel to the match, once with the mouse and once by touch.
#include "menus/StageSelectScene.h"

#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "engine/ui/Text.h"
#include "match/Piece.h"
#include "menus/Backgrounds.h"
#include "menus/MapSelectManager.h"

namespace stageselect_test {
namespace {

using PlayScene::Alliance;

// What the walk does with each of its steps; the mouse clicks and taps buttons, touch swipes the arrows.
struct Hands {
    const char* name;
    bool touch;
};

class StageSelectWalkTest : public StageSelectScene, public ::testing::WithParamInterface<Hands> {
protected:
    void Press(const std::string& widget) { GetParam().touch ? Tap(widget) : Click(widget); }
    // The carousel's step to the next map: the right arrow, or a finger moving left.
    void Next() {
        if (GetParam().touch)
            Swipe(-120.0f);
        else
            Click("Right");
    }
    void PressPlay() {
        const engine::vec2 p = PlayButtonOnScreen();
        GetParam().touch ? TapAt(p) : ClickAt(p);
    }
    Alliance FigureAlliance() { return manager->piece->GetAlliance(); }
};

TEST_P(StageSelectWalkTest, FromTheCarouselToTheMatchOfTheChosenMap) {
    Enter();
    const int maps = static_cast<int>(manager->GetMaps().size());
    ASSERT_EQ(maps, 5);
    EXPECT_EQ(manager->CurrentStage(), 0);
    EXPECT_EQ(manager->CurrentMapNumber(), 0);

    // A second press while the maps slide is ignored: the number moves once.
    Next();
    ASSERT_TRUE(uiMode1->IsMoving());
    Next();
    AfterMove();
    EXPECT_EQ(manager->CurrentMapNumber(), 1);
    // Four more bring the carousel round to the first map again.
    for (int k = 0; k < maps - 1; ++k) {
        Next();
        AfterMove();
    }
    EXPECT_EQ(manager->CurrentMapNumber(), 0);
    EXPECT_EQ(manager->GetCurrentMap()->transform().position(), MapSelect::MapSelectManager::MapCenter());

    // Map 0 (six colours): pick it, take purple, go back.
    Press("Select");
    EXPECT_EQ(manager->CurrentStage(), 1);
    Settle();
    Press("purple");
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Purple);
    EXPECT_EQ(FigureAlliance(), Alliance::Purple);
    Press("Back");
    EXPECT_EQ(manager->CurrentStage(), 0);
    Settle();
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Purple);

    // A four-colour map has no purple: picking it puts the colour back to red.
    Next();
    AfterMove();
    ASSERT_EQ(manager->CurrentMapNumber(), 1);
    ASSERT_EQ(
        MapSelect::MapSelectManager::AllianceCount(MapSelect::MapSelectManager::MapName(*manager->GetCurrentMap())), 4);
    Press("Select");
    Settle();
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Red);
    EXPECT_EQ(FigureAlliance(), Alliance::Red);

    Press("DiffRight");
    h.StepSeconds(0.4f);
    EXPECT_EQ(manager->backgrounds->CurrentDifficulty(), 1);
    EXPECT_EQ(manager->rewardText->text, "55");

    PressPlay();
    EXPECT_TRUE(h.FindOfType<MapSelect::PlayButton>()->clicked());
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::activeSceneName() == "Map1"; }, 2.0f));
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Red);
    EXPECT_EQ(Global::StaticInformation::difficulty, 1);
    auto* gm = h.FindOfType<PlayScene::GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->playerAlliance, Alliance::Red);
}

INSTANTIATE_TEST_SUITE_P(Hands, StageSelectWalkTest, ::testing::Values(Hands{"Mouse", false}, Hands{"Touch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stageselect_test
