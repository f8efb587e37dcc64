// The map selection's controls one by one: swipes, keys, the difficulty cylinder, the colour panel's
// shapes, the skin picker and the play button.
#include <SDL_keycode.h>

#include "menus/StageSelectScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/PrefsFile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/Piece.h"
#include "menus/Backgrounds.h"
#include "progress/RewardDatabase.h"
#include "menus/SkinCanvas.h"
#include "menus/SkinSelectValues.h"

namespace stageselect_test {
namespace {

using PlayScene::Alliance;

// Adds shortcuts to the scene driver. Both go through manager, so Enter has to run first.
class StageSelectControlsTest : public StageSelectScene {
protected:
    // Goes from the carousel to the second stage and waits until input is taken again. A failed
    // assertion here leaves only this helper, not the calling test.
    void EnterStage1() {
        Click("Select");
        Settle();
        ASSERT_EQ(manager->CurrentStage(), 1);
    }
    MapSelect::Backgrounds& Backdrop() { return *manager->backgrounds; }
};

// Swipes in the carousel: the map number after one swipe, from map 0 of five.
TEST_F(StageSelectControlsTest, ASwipeStepsOneMapOnlyWhenItIsLongAndMostlySideways) {
    // The distance has to add up over the finger's moves: -60 in four moves is only 15 pixels a
    // move, yet it counts. At the other end, -400 in twelve moves is about 33 a move and still
    // steps one map.
    struct Case {
        const char* what;
        float dx, dy;
        int steps;
        // The carousel is a ring, so one step back from map 0 of five gives 4.
        int map;
    } cases[] = {
        {"finger left shows the next map", -60.0f, 0.0f, 4, 1},
        {"finger right shows the previous map", 60.0f, 0.0f, 4, 4},
        {"25 pixels is not a swipe", -25.0f, 0.0f, 1, 0},
        {"more up than across is not a swipe", -40.0f, 60.0f, 4, 0},
        {"one long swipe moves one map", -400.0f, 0.0f, 12, 1},
    };
    for (const Case& c : cases) {
        // Loads the scene anew, so every case starts from map 0.
        Enter();
        Swipe(c.dx, c.dy, c.steps);
        // Also passes when no move has begun, which lets the refused swipes share this code.
        AfterMove();
        EXPECT_EQ(manager->CurrentMapNumber(), c.map) << c.what;
    }
}

TEST_F(StageSelectControlsTest, InTheSecondStageSwipesAndKeysTurnTheDifficulty) {
    Enter();
    EnterStage1();
    // Difficulty starts at 0 and wraps: one step left gives 2, and the right key then brings it
    // back to 0. The map number checked at the end shows that the carousel did not react as well.
    Swipe(80.0f);  // finger right: as the left arrow
    h.StepSeconds(0.4f);
    EXPECT_EQ(Backdrop().CurrentDifficulty(), 2);
    PressKey(SDLK_RIGHT);
    h.StepSeconds(0.4f);
    EXPECT_EQ(Backdrop().CurrentDifficulty(), 0);
    EXPECT_EQ(manager->CurrentMapNumber(), 0);
}

TEST_F(StageSelectControlsTest, KeysStepPickPlayAndGoBack) {
    Enter();
    PressKey(SDLK_RIGHT);
    AfterMove();
    EXPECT_EQ(manager->CurrentMapNumber(), 1);
    PressKey(SDLK_LEFT);
    // Sent while the maps still slide. If it were kept for later, the stage would be 1 after the
    // move instead of 0.
    PressKey(SDLK_RETURN);  // during the move: nothing
    AfterMove();
    EXPECT_EQ(manager->CurrentMapNumber(), 0);
    EXPECT_EQ(manager->CurrentStage(), 0);
    PressKey(SDLK_RETURN);
    EXPECT_EQ(manager->CurrentStage(), 1);
    Settle();
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(manager->CurrentStage(), 0);
    Settle();
    // The first Return picks the map and the second starts the match; the wait between them is
    // needed because the stage takes no input during its transition.
    PressKey(SDLK_RETURN);
    Settle();
    PressKey(SDLK_RETURN);
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::activeSceneName() == "Map0"; }, 2.0f));
    // Neither difficulty nor colour was touched, so the match gets the defaults. They are read
    // from static state, which outlives the menu scene.
    EXPECT_EQ(Global::StaticInformation::difficulty, 0);
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Red);
}

// The miniatures' outposts come from the maps' own generators, with a draw of their own: the match that
// follows draws as if the menu had never been, and every visit shows the same boards.
TEST_F(StageSelectControlsTest, TheMiniaturesLeaveTheMatchSourceAsTheyFoundIt) {
    engine::Random::InitState(99);
    // A copy with its own state, so drawing from it does not advance the shared source.
    engine::RandomSource expected = engine::Random::source();
    Enter();
    // A single draw from the shared source during Enter would shift its sequence against the copy
    // and show up here.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(engine::Random::source().NextUInt(), expected.NextUInt());
    auto outposts = [this](int map) {
        std::vector<engine::vec3> at;
        for (auto* t : manager->GetMaps().at(map)->transform().Find("obj/Outposts")->children())
            at.push_back(t->localPosition());
        return at;
    };
    const auto first = outposts(2);
    EXPECT_EQ(static_cast<int>(first.size()), scenes::Maps().at(2).outposts);
    // The shared source has moved on by eight draws since the first visit, so equal boards show
    // that they do not depend on its state.
    Enter();
    EXPECT_EQ(outposts(2), first);
}

TEST_F(StageSelectControlsTest, EscapeInTheCarouselGoesBackToTheStartScreen) {
    Enter();
    // Escape leaves the scene only from the carousel; in the second stage it steps back to the
    // carousel.
    PressKey(SDLK_ESCAPE);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
}

TEST_F(StageSelectControlsTest, ThreeTurnsRightComeBackToEasyAndAPressDuringATurnIsIgnored) {
    Enter();
    EnterStage1();
    engine::GameObject& cylinder = *uiMode2->cylinder;
    // Taken by value before the first turn, to compare with after the full circle.
    const engine::quat start = cylinder.transform().rotation();
    const std::string descriptions[3] = {"Enemy deals -20% less Damage", "Classic Settings",
                                         "Enemy deals +20% more Damage"};
    EXPECT_EQ(Backdrop().difficultyInfo->text, descriptions[0]);
    // turn % 3 runs 1, 2, 0, so the third turn ends on the starting difficulty.
    for (int turn = 1; turn <= 3; ++turn) {
        Click("DiffRight");
        // If this press were queued, the first pass would end on difficulty 2 instead of 1.
        Click("DiffRight");  // still turning
        // The reward follows at once, the description when the turn ends.
        EXPECT_EQ(manager->rewardText->text, std::to_string(Global::RewardDatabase::GetReward(0, turn % 3)));
        h.StepSeconds(0.4f);
        EXPECT_EQ(Backdrop().CurrentDifficulty(), turn % 3);
        EXPECT_EQ(Backdrop().difficultyInfo->text, descriptions[turn % 3]);
        // Only the current difficulty's look is in the picture.
        EXPECT_FLOAT_EQ(Backdrop().easy->weight, turn % 3 == 0 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Backdrop().medium->weight, turn % 3 == 1 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Backdrop().hard->weight, turn % 3 == 2 ? 1.0f : 0.0f);
    }
    // A small tolerance, as the three turns need not add up to exactly the same floats.
    EXPECT_LT(engine::math::Angle(cylinder.transform().rotation(), start), 0.01f);
    EXPECT_LT(engine::math::Angle(Backdrop().transform().rotation(), engine::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(StageSelectControlsTest, TheColourPanelTakesTheShapeOfTheMapsAllianceCount) {
    Enter();
    struct Case {
        int map;
        engine::vec2 size;
        float cubeWidth;
        // yellow needs a map of at least four colours. purple also stands for turquoise, since
        // both appear only with six.
        bool yellow, purple;
    } cases[] = {
        {0, {455.0f, 160.0f}, 6.4f, true, true},     // "Six Crowns 6"
        {1, {300.0f, 160.0f}, 4.3f, true, false},    // "Four Corners 4"
        {2, {230.0f, 160.0f}, 3.35f, false, false},  // "Three Peaks 3"
        {3, {455.0f, 160.0f}, 6.4f, true, true},
    };
    // The step from map 2 to map 3 matters as much as the shrinking: colours hidden for three
    // alliances must come back for six.
    for (const Case& c : cases) {
        while (manager->CurrentMapNumber() != c.map) {
            Click("Right");
            AfterMove();
        }
        engine::GameObject& panel = *manager->colorPickPanel;
        EXPECT_EQ(engine::RectTransform::Of(panel)->sizeDelta, c.size) << c.map;
        EXPECT_FLOAT_EQ(manager->colorPickCube->transform().localScale().x, c.cubeWidth) << c.map;
        EXPECT_EQ(panel.transform().Find("yellow")->gameObject().activeSelf(), c.yellow) << c.map;
        EXPECT_EQ(panel.transform().Find("purple")->gameObject().activeSelf(), c.purple) << c.map;
        EXPECT_EQ(panel.transform().Find("turquoise")->gameObject().activeSelf(), c.purple) << c.map;
        EXPECT_TRUE(panel.transform().Find("green")->gameObject().activeSelf()) << c.map;
    }
}

TEST_F(StageSelectControlsTest, ColourPicksStayOnASixColourMapAndResetOnAThreeColourOne) {
    Enter();
    EnterStage1();
    Click("yellow");
    Click("Back");
    Settle();
    // Going back to the carousel keeps the pick; the way to map 2 then leads past a four-colour
    // map.
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Yellow);
    Click("Right");
    AfterMove();
    Click("Right");
    AfterMove();
    ASSERT_EQ(manager->CurrentMapNumber(), 2);  // three colours
    EnterStage1();
    // Yellow is not among the three colours here, so the choice falls back to Red, and the stored
    // colour and the figure must agree.
    EXPECT_EQ(Global::StaticInformation::playerColor, Alliance::Red);
    EXPECT_EQ(manager->piece->GetAlliance(), Alliance::Red);
}

class SkinPickerTest : public StageSelectControlsTest {
protected:
    // Dereferences the search result, so it may be called only while the scene has a picker to
    // find.
    MapSelect::SkinCanvas& Picker() { return *h.FindOfType<MapSelect::SkinCanvas>(); }
    // The tile of a skin, by its code.
    MapSelect::SkinSelectValues* Tile(const std::string& code) {
        for (const auto& [tileCode, tile] : Picker().tiles())
            if (tileCode == code) return tile.get();
        // Null for a code without a tile. Callers dereference the result, so they ask only for the
        // default skin or one that was bought.
        return nullptr;
    }
    engine::vec2 TileCentre(const std::string& code) {
        const engine::Rect r = engine::RectTransform::Of(Tile(code)->gameObject())->GetScreenRect();
        // The rectangle counts y from the top and the pointer from the bottom. On a screen 450
        // high, a tile at y 100 with height 40 has its centre at 450 - 120 = 330.
        return {r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2)};
    }
};

TEST_F(SkinPickerTest, WithOnlyTheDefaultSkinThereIsOneTileAndItCannotBePressed) {
    Enter();
    Click("Skins");
    ASSERT_EQ(Picker().tiles().size(), 1u);
    // The only skin is also the equipped one, so there is nothing to change to.
    EXPECT_FALSE(Tile("AA")->equipButton->interactable);
}

TEST_F(SkinPickerTest, EquippingAnOwnedSkinStoresItAndRebuildsTheFigureInTheChosenColour) {
    // Bought before the scene loads, so the picker finds two owned skins.
    Global::PlayerPrefsManager::UpdateSkinToBought("AC");
    Enter();
    EnterStage1();
    Click("purple");
    // Kept only to compare addresses; the old figure must not be used once the skin has changed.
    PlayScene::Piece* before = manager->piece.get();
    Click("Skins");
    ASSERT_EQ(Picker().tiles().size(), 2u);
    EXPECT_TRUE(Tile("AC")->equipButton->interactable);

    ClickAt(TileCentre("AC"));
    EXPECT_EQ(Global::PlayerPrefsManager::GetEquippedSkinCode(), "AC");
    // A separate reader on the same path, so the value must have reached the file and not just
    // memory.
    engine::PrefsFile onDisk(Global::PlayerPrefsManager::path());
    onDisk.Load();
    EXPECT_EQ(onDisk.GetString(Global::PlayerPrefsManager::EquippedSkinCode, ""), "AC");
    EXPECT_FALSE(Tile("AC")->equipButton->interactable);
    EXPECT_TRUE(Tile("AA")->equipButton->interactable);

    // The new figure is looked at one frame after the click.
    h.Step();
    PlayScene::Piece* after = manager->piece.get();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->transform().position(), MapSelect::UiMode2::FigureCenter());
    EXPECT_EQ(after->GetAlliance(), Alliance::Purple);
    EXPECT_FALSE(after->enabled());
    EXPECT_TRUE(after->GetComponent<engine::Animator>()->IsInState("ChangeSkin"));
    // The manager's list must point to the new figure's animator, or later stage changes would not
    // move this figure.
    EXPECT_EQ(manager->animators[2].get(), after->GetComponent<engine::Animator>());

    // The play button does nothing while the picker is open.
    const engine::vec2 play = PlayButtonOnScreen();
    ClickAt(play);
    EXPECT_FALSE(h.FindOfType<MapSelect::PlayButton>()->clicked());
    // Held from before Done, so the closed picker can be checked without searching for it again.
    MapSelect::SkinCanvas* picker = &Picker();
    Click("Done");
    EXPECT_FALSE(picker->gameObject().activeSelf());

    // Back in the carousel the figure turns with the maps.
    Click("Back");
    Settle();
    Click("Right");
    // A single frame, so the figure is caught while the maps are still moving.
    h.Step();
    EXPECT_TRUE(after->GetComponent<engine::Animator>()->IsInState("Turn"));
}

TEST_F(StageSelectControlsTest, ReleasingOverThePlayButtonWithoutPressingItDoesNothing) {
    Enter();
    EnterStage1();
    const engine::vec2 play = PlayButtonOnScreen();
    // Pressed away from the button and released on it: a click needs both on the button.
    h.Press(engine::vec2(20.0f, 225.0f));
    h.Release(play);
    h.Flush();
    // Leaves time for a delayed scene change to show itself before the checks.
    h.StepSeconds(1.0f);
    EXPECT_FALSE(h.FindOfType<MapSelect::PlayButton>()->clicked());
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "StageSelect");
}

}  // namespace
}  // namespace stageselect_test
