/*
 * Checks the static settings of a run: initial values, the stored settings read on first use, and
 * which setters reach the preferences store. Some values live for the run alone, while others are
 * also put in the store, where they wait for a Save to reach the disk. Quality and interface scale
 * act on the engine as well, so those tests read the result back from the app services and the
 * canvas scaler.
 */
#include "progress/StaticInformation.h"

#include <gtest/gtest.h>

#include "engine/platform/AppServices.h"
#include "engine/ui/CanvasScaler.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"

using Global::PlayerPrefsManager;
using Global::StaticInformation;
using PlayScene::Alliance;

namespace {

class StaticInformationTest : public progress_test::PrefsFixture {
protected:
    // Platform, frame rate and quality are static engine state, so they are put back here before
    // the base fixture cleans up the preferences.
    void TearDown() override {
        engine::AppServices::Reset();
        PrefsFixture::TearDown();
    }
};

TEST_F(StaticInformationTest, FreshRunStartsWithTheInitialValues) {
    EXPECT_EQ(StaticInformation::DefaultColor, Alliance::Red);
    EXPECT_EQ(StaticInformation::playerColor, Alliance::Red);
    EXPECT_EQ(StaticInformation::difficulty, 0);
    EXPECT_EQ(StaticInformation::tutorialIndex, 0);
    EXPECT_EQ(StaticInformation::DeselectButton(), 1);
    EXPECT_EQ(StaticInformation::DefaultSkinCode(), "AA");
    EXPECT_FALSE(StaticInformation::IsTutorialFinished());
    EXPECT_FALSE(StaticInformation::IsAndroid());
    EXPECT_FALSE(StaticInformation::Music());
    EXPECT_EQ(StaticInformation::EffectsMixer(), nullptr);
}

TEST_F(StaticInformationTest, StoredSettingsAreReadOnFirstUse) {
    Preload([](engine::PrefsFile& f) {
        f.SetInt("H", 0);
        f.SetInt("K", 1);
    });
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
    EXPECT_TRUE(StaticInformation::IsTutorialFinished());

    // After this second Preload the setting is read anew. A stored 1 means finished; 2 does not.
    Preload([](engine::PrefsFile& f) { f.SetInt("K", 2); });
    EXPECT_FALSE(StaticInformation::IsTutorialFinished());
}

TEST_F(StaticInformationTest, FirstUseLeavesFieldsWrittenBeforeItAlone) {
    // Set before any stored setting is read, to show that the later first read does not put the
    // initial values back over them.
    StaticInformation::playerColor = Alliance::Green;
    StaticInformation::difficulty = 2;
    StaticInformation::tutorialIndex = 4;
    EXPECT_EQ(StaticInformation::DeselectButton(), 1);  // the first read of a stored setting
    EXPECT_EQ(StaticInformation::playerColor, Alliance::Green);
    EXPECT_EQ(StaticInformation::difficulty, 2);
    EXPECT_EQ(StaticInformation::tutorialIndex, 4);
}

TEST_F(StaticInformationTest, RunValuesAreNotStored) {
    StaticInformation::SetDeselectButton(0);
    StaticInformation::SetIsTutorialFinished(true);
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
    EXPECT_TRUE(StaticInformation::IsTutorialFinished());
    // The store still answers with its defaults, 1 and false, so these two setters changed the
    // run's copy alone.
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 1);
    EXPECT_FALSE(PlayerPrefsManager::GetIsTutorialFinished());
}

TEST_F(StaticInformationTest, AlliancesAreTheFirstNColoursAndNeverNeutral) {
    const std::vector<Alliance> all = {Alliance::Red,    Alliance::Blue,   Alliance::Green,
                                       Alliance::Yellow, Alliance::Purple, Alliance::Turquoise};
    // The expected list is the first n entries: 2 gives Red and Blue, 0 an empty list. Counts
    // outside 0 to 6 are clamped, as the two checks after the loop show.
    for (int n = 0; n <= 6; ++n)
        EXPECT_EQ(StaticInformation::GetAllAlliances(n), std::vector<Alliance>(all.begin(), all.begin() + n)) << n;
    EXPECT_EQ(StaticInformation::GetAllAlliances(7), all);
    EXPECT_TRUE(StaticInformation::GetAllAlliances(-1).empty());

    // A new list each time: a caller may change its own.
    auto mine = StaticInformation::GetAllAlliances(3);
    mine.clear();
    EXPECT_EQ(StaticInformation::GetAllAlliances(3).size(), 3u);
}

TEST_F(StaticInformationTest, DeselectButtonSwitchesAreStoredButNotForcedToDisk) {
    StaticInformation::DisableDeselectButton();
    EXPECT_EQ(StaticInformation::DeselectButton(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 0);
    EXPECT_FALSE(OnDisk().HasKey("H"));
    PlayerPrefsManager::Save();
    EXPECT_EQ(OnDisk().GetInt("H", -1), 0);

    StaticInformation::EnableDeselectButton();
    EXPECT_EQ(StaticInformation::DeselectButton(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetDeselectButton(), 1);
    // The 0 is left from the earlier Save; enabling changed the value in memory and did not write
    // the file.
    EXPECT_EQ(OnDisk().GetInt("H", -1), 0);
}

TEST_F(StaticInformationTest, SetQualityAppliesLevelSyncAndFrameRate) {
    struct Case {
        int index;
        bool android;
        int fps;  // -1: left as it was
    };
    // Index 2 asks for 300 frames on desktop but 60 on Android. Indices 3 and -1 have no frame
    // rate of their own, yet are still applied as the level and stored.
    const Case cases[] = {
        {0, false, 30}, {1, false, 60}, {2, false, 300}, {0, true, 30},
        {1, true, 60},  {2, true, 60},  {3, false, -1},  {-1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << (c.android ? " android" : " desktop"));
        engine::AppServices::Reset();
        engine::AppServices::SetPlatform(c.android ? engine::RuntimePlatform::Android
                                                   : engine::RuntimePlatform::Desktop);
        // Follows SetPlatform so that the Android flag is worked out again for this case's
        // platform.
        StaticInformation::Reset();
        // 123 is a rate that no case sets, so finding it afterwards proves the rate was left
        // alone. The sync count starts at 1 so that the expected 0 has to come from SetQuality.
        engine::AppServices::SetTargetFrameRate(123);
        engine::AppServices::SetVSyncCount(1);

        StaticInformation::SetQuality(c.index);

        EXPECT_EQ(engine::AppServices::qualityLevel(), c.index);
        EXPECT_EQ(engine::AppServices::vSyncCount(), 0);
        EXPECT_EQ(engine::AppServices::targetFrameRate(), c.fps == -1 ? 123 : c.fps);
        EXPECT_EQ(PlayerPrefsManager::GetQuality(), c.index);
        EXPECT_TRUE(PlayerPrefsManager::HasUnsavedChanges());
    }
}

// A stored scale that is none of the steps (an old or damaged file) reads as the authored size; a chosen
// value goes to the nearest step and reaches every canvas.
TEST_F(StaticInformationTest, UiScaleKeepsToItsSteps) {
    const struct {
        int32_t stored;
        int32_t read;
    } stored[] = {{75, 75}, {200, 200}, {133, 100}, {0, 100}, {-150, 100}, {100000, 100}};
    for (const auto& c : stored) {
        Preload([&](engine::PrefsFile& f) { f.SetInt("UiScale", c.stored); });
        EXPECT_EQ(StaticInformation::UiScale(), c.read) << c.stored;
    }
    // A value of the wrong type under the key also reads as 100.
    Preload([](engine::PrefsFile& f) { f.SetString("UiScale", "big"); });
    EXPECT_EQ(StaticInformation::UiScale(), 100);

    const struct {
        int32_t chosen;
        int32_t step;
    } chosen[] = {{75, 75}, {130, 125}, {140, 150}, {10, 75}, {500, 200}};
    // 130 is 5 away from 125 and 20 from 150, so it becomes 125; 140 is nearer to 150. Values
    // beyond the ends, 10 and 500, stop at 75 and 200.
    for (const auto& c : chosen) {
        StaticInformation::SetUiScale(c.chosen);
        EXPECT_EQ(PlayerPrefsManager::GetUiScale(), c.step) << c.chosen;
        // The scaler takes a factor and not a percentage: step 125 becomes 1.25.
        EXPECT_FLOAT_EQ(engine::CanvasScaler::uiScale, c.step / 100.0f) << c.chosen;
    }
    // The scale is static and the last case left it at 2.0, which would otherwise carry over into
    // later tests.
    engine::CanvasScaler::uiScale = 1.0f;
}

TEST_F(StaticInformationTest, PlatformFlagFollowsTheRunningPlatform) {
    engine::AppServices::SetPlatform(engine::RuntimePlatform::Android);
    // The flag is taken from the platform again after a reset, so the order of these two calls
    // matters.
    StaticInformation::Reset();
    EXPECT_TRUE(StaticInformation::IsAndroid());
}

}  // namespace
