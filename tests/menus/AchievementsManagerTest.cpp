/*
 * Drives the achievements list with scripted clicks, taps, keys and frame steps, and compares the
 * rows, the badge and the coins with what each stored state should give. The path is the same
 * throughout: Store sets the preferences, Enter builds the list from goal data, and Rows, State,
 * Titles and notifierShown read the result back. Store has to come before Enter, because the rows
 * take their counts and claimed flags from the store when they are set up. ClaimTest and
 * ScrollTest also open the panel in SetUp, so their tests begin with a list that takes input.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/ui/ScrollRect.h"
#include "menus/AchievementsFixture.h"
#include "progress/PlayerPrefsManager.h"

using Global::PlayerPrefsManager;

namespace achievements_test {
namespace {

class AchievementsManagerTest : public Fixture {};

TEST_F(AchievementsManagerTest, EachRowShowsItsCountAgainstItsTarget) {
    struct Case {
        std::string name;
        // Preference keys: M plus a difficulty and N plus a map number hold win counts, and a
        // goal's own id holds its claimed flag.
        std::map<std::string, int32_t> stored;
        std::vector<std::string> owned;  // skins bought besides the default one
        std::string goal;
        std::string text;
        std::string state;
        // The capped count over the target: 2 of 5 gives 0.4, and 7 of 5 is cut to 5 of 5 and
        // gives 1.0.
        float fill;  // the slider's normalized value
    };
    // Only M1 feeds this goal, as its difficulty is 1. With M1 at 3 and M0 at 9 the row reads 3/5,
    // while a totalwin goal would add the keys up: 1 + 2 + 1 = 4.
    const std::string hard5 = Goal("d", "difficultywin", 5, 10, R"(, "difficulty": 1)");
    // A row counts as claimed when its flag is exactly 1 and its target is met. A flag of 1 at 2/5
    // leaves it locked, and a flag of 2 at 5/5 leaves it claimable.
    const std::vector<Case> cases = {
        {"3 of 5 at the goal's difficulty", {{"M1", 3}, {"M0", 9}}, {}, hard5, "3/5", "locked (CLAIM)", 0.6f},
        {"7 wins read as the target", {{"M1", 7}}, {}, hard5, "5/5", "claimable (CLAIM)", 1.0f},
        {"met and claimed", {{"M1", 5}, {"d", 1}}, {}, hard5, "5/5", "claimed", 1.0f},
        {"claimed flag below the target", {{"M1", 2}, {"d", 1}}, {}, hard5, "2/5", "locked (CLAIM)", 0.4f},
        {"a flag of 2 is not a claim", {{"M1", 5}, {"d", 2}}, {}, hard5, "5/5", "claimable (CLAIM)", 1.0f},
        {"total of 4 against 1",
         {{"M0", 1}, {"M1", 2}, {"M2", 1}},
         {},
         Goal("t", "totalwin", 1),
         "1/1",
         "claimable (CLAIM)",
         1.0f},
        {"total of 4 against 10",
         {{"M0", 1}, {"M1", 2}, {"M2", 1}},
         {},
         Goal("t", "totalwin", 10),
         "4/10",
         "locked (CLAIM)",
         0.4f},
        {"wins on the goal's map",
         {{"N2", 4}, {"N1", 1}},
         {},
         Goal("m", "mapwin", 3, 10, R"(, "mapNr": 2)"),
         "3/3",
         "claimable (CLAIM)",
         1.0f},
        {"wins on another map",
         {{"N2", 4}},
         {},
         Goal("m", "mapwin", 3, 10, R"(, "mapNr": 1)"),
         "0/3",
         "locked (CLAIM)",
         0.0f},
        {"the default skin counts", {}, {}, Goal("h", "herocount", 2), "1/2", "locked (CLAIM)", 0.5f},
        {"a bought skin", {}, {"AC"}, Goal("h", "herocount", 2), "2/2", "claimable (CLAIM)", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied because the case is const; an owned skin is stored as 1 under its code, next to
        // the win counts.
        auto stored = c.stored;
        for (const std::string& code : c.owned) stored[code] = 1;
        Store(stored);
        Enter(List({c.goal}));
        // Fatal on failure, because the next line indexes the first row.
        ASSERT_EQ(Rows().size(), 1u);
        auto& row = *Rows()[0];
        EXPECT_EQ(row.sliderText->text, c.text);
        EXPECT_EQ(State(row), c.state);
        EXPECT_FLOAT_EQ(row.slider->normalizedValue(), c.fill);
        EXPECT_EQ(row.slider->fillRect->gameObject().activeSelf(), c.fill > 0.0f);  // no sliver at 0
        // Some cases pass a reward of 10 and others leave it out, so this also pins the default
        // that Goal fills in.
        EXPECT_EQ(row.reward->text, "10");
        // rfind from position 0 is a prefix test. With a single row, the badge must show exactly
        // when that row is claimable.
        EXPECT_EQ(notifierShown(), c.state.rfind("claimable", 0) == 0);
    }
}

TEST_F(AchievementsManagerTest, ClaimableRowsLeadAndClaimedRowsCloseTheList) {
    // Two wins at difficulty 0 make a total of 2: a stands at 2/5, b and d are met, and c is met
    // and already flagged.
    Store({{"M0", 2}, {"c", 1}});
    const std::string list = List({
        Goal("a", "totalwin", 5),                                   // locked
        Goal("b", "totalwin", 1),                                   // claimable
        Goal("c", "totalwin", 2),                                   // claimed
        Goal("d", "difficultywin", 1, 10, R"(, "difficulty": 0)"),  // claimable
    });
    Enter(list);
    // Within a group the data order is kept, so B stays ahead of D.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "D", "A", "C"}));
    EXPECT_TRUE(notifierShown());

    // The same rows, texts, states and order a second time, and nothing left of the first set-up.
    auto snapshot = [this] {
        // Holds plain text rather than row pointers, so the result can be compared after
        // RebuildList without touching rows of the earlier list.
        std::vector<std::string> out;
        for (auto* row : Rows())
            out.push_back(row->title->text + " " + row->sliderText->text + " " + row->reward->text + " " + State(*row));
        return out;
    };
    const auto once = snapshot();
    manager().RebuildList();
    // No frame runs in between, so RebuildList has to finish the new rows inside the call.
    EXPECT_EQ(snapshot(), once);
    manager().RebuildList();
    h().Step();
    EXPECT_EQ(snapshot(), once);
    // The list has been set up three times by now, so leftovers would push either count above the
    // four goals.
    EXPECT_EQ(manager().transform().childCount(), 4);
    EXPECT_EQ(RowObjects(), 4);
    EXPECT_TRUE(notifierShown());
}

TEST_F(AchievementsManagerTest, NotifierIsHiddenWithNothingToClaim) {
    struct Case {
        std::string name;
        std::map<std::string, int32_t> stored;
        bool shown;
    };
    // Wins at any difficulty count here: M2 at 1 meets only the first goal, M2 at 3 meets both.
    // One unclaimed met goal is enough to show the badge.
    const std::string list = List({Goal("one", "totalwin", 1), Goal("three", "totalwin", 3)});
    const std::vector<Case> cases = {
        {"no wins", {}, false},
        {"one goal met", {{"M2", 1}}, true},
        {"the met goal claimed", {{"M2", 1}, {"one", 1}}, false},
        {"both met, one claimed", {{"M2", 3}, {"one", 1}}, true},
        {"both claimed", {{"M2", 3}, {"one", 1}, {"three", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.stored);
        Enter(list);
        EXPECT_EQ(notifierShown(), c.shown);
        // Set up again, the badge says the same.
        manager().RebuildList();
        EXPECT_EQ(notifierShown(), c.shown);
    }
}

// One win is stored, so BIG is claimable for 100 coins while FAR and FARTHER stand at 1/9 and 1/20
// and stay locked.
class ClaimTest : public Fixture {
protected:
    // The fatal check comes last: if the panel fails to open, the test body is not run.
    void SetUp() override {
        Fixture::SetUp();
        Store({{"M0", 1}});
        Enter(kList);
        Click(*parts.button);
        ASSERT_TRUE(panel().IsOpen());
    }
    // Kept as a member so that a restart can use the same goal ids and meet the flags stored under
    // them.
    const std::string kList =
        List({Goal("big", "totalwin", 1, 100), Goal("far", "totalwin", 9), Goal("farther", "totalwin", 20)});
};

TEST_F(ClaimTest, ClickPaysAtOnceCountsUpTheRewardAndSinksTheRow) {
    EXPECT_EQ(Titles(), (std::vector<std::string>{"BIG", "FAR", "FARTHER"}));
    ASSERT_EQ(PlayerPrefsManager::GetCoins(), 10);
    // The pointer is used again after the click, which relies on a claim changing the row in place
    // instead of rebuilding the list.
    Start::AchievementItemValues* row = Row("BIG");
    Click(*row->claimButton);

    // Paid and on disk in the frame of the click.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    EXPECT_EQ(OnDisk().GetInt(PlayerPrefsManager::Coins), 110);
    EXPECT_EQ(OnDisk().GetInt("big"), 1);
    EXPECT_EQ(State(*row), "claimed");
    EXPECT_EQ(PopUps(), std::vector<std::string>{"+0"});

    // The pop-up counts up, never past the reward, holds "+100", then goes.
    std::vector<int> shown;
    // The limit of 120 frames ends the loop if the pop-up never goes, and the check after it then
    // fails.
    for (int frame = 0; frame < 120 && !PopUps().empty(); ++frame) {
        // Drops the plus sign, so "+100" is recorded as 100.
        shown.push_back(std::stoi(PopUps().at(0).substr(1)));
        h().Step();
    }
    EXPECT_TRUE(PopUps().empty());
    // Fatal, because front and back need a non-empty vector.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LE(*std::max_element(shown.begin(), shown.end()), 100);
    // At least one value strictly between 0 and 100 shows that the number counts up rather than
    // jumping to the end.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 100; }), 0);
    EXPECT_EQ(h().scene().Find("RewardPopUp"), nullptr);

    // By then (0.5 s of play) the claimed row has sunk to the bottom.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"FAR", "FARTHER", "BIG"}));
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
}

TEST_F(ClaimTest, RowStaysHalfASecondBeforeItSinks) {
    Click(*Row("BIG")->claimButton);
    // The two waits bracket the half second: at 0.4 s the row still leads, at 0.6 s it is last.
    h().StepSeconds(0.4f);
    EXPECT_EQ(Titles().front(), "BIG");
    h().StepSeconds(0.2f);
    EXPECT_EQ(Titles().back(), "BIG");
}

TEST_F(ClaimTest, ClosingDuringTheCountEndsThePopUpAndPlacesTheRow) {
    Click(*Row("BIG")->claimButton);
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(panel().IsOpen());
    // Looked up one frame after the key, so the pop-up may last until then but no longer.
    h().Step();
    EXPECT_EQ(h().scene().Find("RewardPopUp"), nullptr);
    // Closing sets the list up again: the badge goes, the claimed row is last.
    EXPECT_FALSE(notifierShown());
    EXPECT_EQ(Titles(), (std::vector<std::string>{"FAR", "FARTHER", "BIG"}));
    Click(*parts.button);
    EXPECT_TRUE(PopUps().empty());
    // The coins were paid at the click, so cutting the count short loses nothing, and opening the
    // list again adds nothing.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
}

TEST_F(ClaimTest, NotifierStaysUntilTheListIsSetUpAgain) {
    Click(*Row("BIG")->claimButton);
    // A claim leaves the badge alone even when nothing else is waiting; it is worked out again
    // when closing sets the list up.
    EXPECT_TRUE(notifierShown());
    Click(*parts.button);  // the button closes what it opened
    EXPECT_FALSE(panel().IsOpen());
    EXPECT_FALSE(notifierShown());
}

TEST_F(ClaimTest, ClaimSurvivesARestartAndIsNeverPaidTwice) {
    Start::AchievementItemValues* row = Row("BIG");
    Click(*row->claimButton);
    Click(*row->claimButton);  // no longer interactable
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);

    Restart(kList);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"FAR", "FARTHER", "BIG"}));
    // Looked up afresh, because the earlier row pointer belongs to the list from before the
    // restart.
    EXPECT_EQ(State(*Row("BIG")), "claimed");
    EXPECT_FALSE(notifierShown());

    // Neither the list nor the store pays it again.
    Click(*parts.button);
    Click(*Row("BIG")->claimButton);
    PressKey(SDLK_RETURN);
    // Goes past the list straight to the store, which must refuse by the flag: a second payment
    // would make 210.
    PlayerPrefsManager::ClaimAchievement("big", 100);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    Restart(kList);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
}

TEST_F(ClaimTest, TouchTapClaims) {
    Tap(*Row("BIG")->claimButton);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    EXPECT_EQ(State(*Row("BIG")), "claimed");
}

TEST_F(ClaimTest, EnterClaimsTheFirstWaitingRewardAndEscapeCloses) {
    PressKey(SDLK_RETURN);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    EXPECT_EQ(State(*Row("BIG")), "claimed");
    // The two remaining goals are still locked, so Enter finds no row to claim.
    PressKey(SDLK_KP_ENTER);  // nothing else waits
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 110);
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(panel().IsOpen());
    // Keys do nothing while the list is closed.
    Store({{"M0", 9}});
    Enter(kList);
    // With 9 wins both BIG and FAR are met, so an open list would pay here. The coins stay at 10
    // because the panel is closed.
    PressKey(SDLK_RETURN);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
}

TEST_F(ClaimTest, ShadeBesideTheWindowAndTheCloseButtonClose) {
    h().Click(engine::vec2(10.0f, 10.0f));
    h().Flush();
    EXPECT_FALSE(panel().IsOpen());
    // Opened again, since each way of closing needs an open panel to act on.
    Click(*parts.button);
    ASSERT_TRUE(panel().IsOpen());
    auto* close = h().scene().Find("AchievementsWindow")->transform().Find("Window/Close");
    ASSERT_NE(close, nullptr);
    Click(*close->gameObject().GetComponent<engine::Button>());
    EXPECT_FALSE(panel().IsOpen());
}

// Twelve goals with targets 1 to 12 against twelve wins. The scroll position is 1 at the top of
// the list and 0 at the bottom.
class ScrollTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        std::vector<std::string> goals;
        for (int k = 1; k <= 12; ++k) goals.push_back(Goal("g" + std::to_string(k), "totalwin", k));
        Store({{"M1", 12}});  // all claimable, so the last one is out of sight
        Enter(List(goals));
        Click(*parts.button);
        scroll = h().scene().FindObjectOfType<engine::ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        ASSERT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    }
    float position() { return scroll->verticalNormalizedPosition(); }
    // Belongs to the scene; null until SetUp has found it.
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, WheelDragAndKeysScrollTheList) {
    const engine::vec2 middle = Centre(*scroll);
    h().Wheel(middle, -2.0f);
    h().Flush();
    const float afterWheel = position();
    EXPECT_LT(afterWheel, 1.0f);

    // A drag upwards over the rows (a finger's swipe or the mouse) shows what lies below.
    h().Press(middle);
    // Eight moves of 15 pixels end at 120, the point of release, so letting go adds no further
    // jump.
    for (int k = 1; k <= 8; ++k) h().Hold(middle + engine::vec2(0.0f, 15.0f * k));
    h().Release(middle + engine::vec2(0.0f, 120.0f));
    h().Flush();
    EXPECT_LT(position(), afterWheel);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);  // a drag that starts on a row claims nothing

    PressKey(SDLK_HOME);
    EXPECT_FLOAT_EQ(position(), 1.0f);
    PressKey(SDLK_DOWN);
    const float afterDown = position();
    EXPECT_LT(afterDown, 1.0f);
    PressKey(SDLK_PAGEDOWN);
    EXPECT_LT(position(), afterDown);
    PressKey(SDLK_END);
    EXPECT_FLOAT_EQ(position(), 0.0f);
    PressKey(SDLK_UP);
    EXPECT_GT(position(), 0.0f);
    PressKey(SDLK_PAGEUP);
    PressKey(SDLK_PAGEUP);
    // The list must stop at exactly 1 when paging reaches the top.
    PressKey(SDLK_PAGEUP);
    EXPECT_FLOAT_EQ(position(), 1.0f);
}

TEST_F(ScrollTest, RowsOutOfSightAreClippedAndCatchNoClicks) {
    Start::AchievementItemValues* last = Row("G12");
    // A clipped button still has a screen position, so this click lands where it would show if the
    // list were not cut off.
    const engine::vec2 hidden = Centre(*last->claimButton);
    h().Click(hidden);
    h().Flush();
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 10);
    PressKey(SDLK_END);
    // The same button pays once it is in view, so the first click missed because of the clipping
    // and not because the row could not be claimed.
    Click(*last->claimButton);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 20);
}

}  // namespace
}  // namespace achievements_test
