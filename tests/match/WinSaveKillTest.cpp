// A won match killed at any instant of its save: on disk the win is either counted and paid, or neither.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "match/GameManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"
#include "support/KillTrial.h"

namespace {

using Global::PlayerPrefsManager;

class WinSaveKillTest : public progress_test::PrefsFixture {};

TEST_F(WinSaveKillTest, AKillDuringTheWinsSaveNeverLeavesItCountedButNotPaid) {
    const char* soak = std::getenv("QUILLMOOR_SOAK");
    const int trials = soak && std::string(soak) == "1" ? 3000 : 30;
    EnterScene("Map1");
    Global::StaticInformation::difficulty = 1;  // map 1 at medium pays 55
    std::mt19937 rng(4711);
    int last = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(support::RunAndKill(
            [&] {
                PlayerPrefsManager::Open(prefsPath());
                // Wins, with a settings save between them so that the kills also land in other saves.
                for (int n = 0;; ++n) {
                    PlayScene::GameManager::CountAndPayWin();
                    PlayerPrefsManager::SetMusicVolume(static_cast<float>(n % 8) / 10.0f);
                    PlayerPrefsManager::Save();
                }
            },
            rng));

        const engine::PrefsFile disk = OnDisk();
        ASSERT_NE(disk.lastLoad().source, engine::PrefsFile::Source::Damaged) << disk.lastLoad().message;
        const int32_t wins = disk.GetInt("M1", 0);
        ASSERT_EQ(disk.GetInt("N1", 0), wins) << "the two counters of one win part ways";
        ASSERT_EQ(disk.GetInt("E", PlayerPrefsManager::DefaultCoins), PlayerPrefsManager::DefaultCoins + 55 * wins)
            << "a win counted and not paid (or paid and not counted)";
        ASSERT_GE(wins, last) << "went back to an older save";
        last = wins;
    }
    EXPECT_GT(last, 0) << "the child never finished a win; the trials tested nothing";
}

}  // namespace
