/*
 * Pins down the coins a won match pays: the map number picks a row, the difficulty picks a column,
 * and anything without an entry pays 0. The call without arguments takes the map from the active
 * scene's name and the difficulty from the shared match state, so those tests set both first.
 */
#include "progress/RewardDatabase.h"

#include <gtest/gtest.h>

#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"

using Global::RewardDatabase;
using Global::StaticInformation;

namespace {

class RewardDatabaseTest : public progress_test::PrefsFixture {};

// Compares the whole table, so an added row fails as well as a changed one.
TEST_F(RewardDatabaseTest, TableHoldsExactlyTheFiveRows) {
    const std::map<int32_t, RewardDatabase::Row> expected{
        {0, {20, 35, 50}}, {1, {35, 55, 75}}, {2, {35, 55, 75}}, {3, {15, 30, 45}}, {4, {15, 30, 45}},
    };
    EXPECT_EQ(RewardDatabase::Rewards(), expected);
}

TEST_F(RewardDatabaseTest, RewardByMapAndDifficulty) {
    struct Case {
        int index, difficulty, coins;
    };
    const Case cases[] = {
        {0, 0, 20}, {0, 2, 50}, {1, 1, 55}, {2, 1, 55}, {3, 2, 45},
        {4, 0, 15}, {9, 0, 0},  {5, 1, 0},  {-1, 0, 0},  // no row
        {1, 3, 0},  {1, -1, 0},                          // no such difficulty
    };
    for (const Case& c : cases)
        EXPECT_EQ(RewardDatabase::GetReward(c.index, c.difficulty), c.coins) << c.index << "/" << c.difficulty;
}

// "Map7" has a number but no row, "Start" has no digits, and the last name's number is too large;
// all three pay 0.
TEST_F(RewardDatabaseTest, RewardOfTheRunningMatchComesFromTheSceneName) {
    struct Case {
        const char* scene;
        int difficulty, coins;
    };
    const Case cases[] = {
        {"Map3", 2, 45},    {"Map0", 0, 20},       {"Map1", 1, 55}, {"Map4", 2, 45},          {"Start", 1, 0},
        {"Tutorial", 2, 0}, {"StageSelect", 0, 0}, {"Map7", 0, 0},  {"Map99999999999", 0, 0},
    };
    for (const Case& c : cases) {
        EnterScene(c.scene);
        StaticInformation::difficulty = c.difficulty;
        EXPECT_EQ(RewardDatabase::GetReward(), c.coins) << c.scene << " at " << c.difficulty;
    }
}

// Relies on the fixture having cleared the active scene.
TEST_F(RewardDatabaseTest, NoActiveSceneEarnsNothing) { EXPECT_EQ(RewardDatabase::GetReward(), 0); }

// Digits are joined in order and other characters skipped: "1Map2" gives 12 and "Map-3" gives 3.
// No digits, or a value above the 32-bit maximum, gives nullopt, which stays distinct from map 0.
TEST_F(RewardDatabaseTest, MapNumberIsEveryDigitOfTheName) {
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map0"), 0);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map4"), 4);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map007"), 7);
    EXPECT_EQ(RewardDatabase::MapNumberOf("1Map2"), 12);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map2147483647"), 2147483647);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map2147483648"), std::nullopt);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Start"), std::nullopt);
    EXPECT_EQ(RewardDatabase::MapNumberOf(""), std::nullopt);
    EXPECT_EQ(RewardDatabase::MapNumberOf("Map-3"), 3);
}

}  // namespace
