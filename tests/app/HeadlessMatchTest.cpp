/*
 * Plays headless matches inside the test process and checks the JSON report they return, along
 * with the coins and win counts they save. Most tests build options with Autoplayed, hand them to
 * RunHeadlessMatch and compare reports as dumped text, so a single differing digit fails. The
 * scene manager, the store and the match settings are shared by the whole process, so a test that
 * plays more than one match calls Reset in between. One test drives the engine's App directly
 * instead, to force a win and follow its reward to disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/HeadlessMatch.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"

namespace {

class HeadlessMatchTest : public ::testing::Test {
protected:
    // The folder is emptied first in case an earlier process with the same id left one behind.
    // Reset runs last, when the folder exists and the environment variable names it.
    void SetUp() override {
        _folder =
            std::filesystem::temp_directory_path() / ("quillmoor-match-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Reset();
    }
    // The shared state is dropped while its folder still exists; only then is the folder deleted.
    void TearDown() override {
        Reset();
        std::filesystem::remove_all(_folder);
    }
    // Clears what one match leaves in static state. The scenes are registered again after the
    // scene manager has been reset, so a match can be loaded straight afterwards.
    static void Reset() {
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
    }
    // The scene is not set here, so these matches run on the default one, which the report names
    // as Map0.
    static app::HeadlessMatchOptions Autoplayed(uint64_t seed, int difficulty, float seconds) {
        app::HeadlessMatchOptions o;
        o.seed = seed;
        o.difficulty = difficulty;
        o.seconds = seconds;
        o.autoplay = true;
        return o;
    }
    // Does not reset anything itself: a second call in the same test needs Reset before it, or it
    // starts from what the first match left.
    nlohmann::json Run(uint64_t seed, int difficulty, float seconds) {
        return app::RunHeadlessMatch(Autoplayed(seed, difficulty, seconds));
    }
    std::filesystem::path _folder;
};

TEST_F(HeadlessMatchTest, TheSameSeedGivesTheSameReportByteForByte) {
    const auto a = Run(11, 1, 90.0f).dump();
    Reset();
    const auto b = Run(11, 1, 90.0f).dump();
    EXPECT_EQ(a, b);
    Reset();
    // Another seed has to give another report; without this, a program that ignored its seed would
    // pass.
    EXPECT_NE(a, Run(12, 1, 90.0f).dump());
}

TEST_F(HeadlessMatchTest, EveryGameSpeedAndAMinuteOfPauseLeaveTheReportAsItWas) {
    auto run = [&](float speed, int64_t pauseAt) {
        Reset();
        app::HeadlessMatchOptions o = Autoplayed(11, 1, 90.0f);
        o.speed = speed;
        // A minute of presented frames with the match held, half way through.
        int held = -1;
        // held is -1 until the pause, 0 when it begins, and then counts presented frames. With
        // pauseAt 2700 the first call at or past frame 2700 pauses, and the 3600th call after it
        // resumes: a minute at 60 frames a second. Counting on past 3600 changes nothing. The test
        // is "at or past" because the simulated count may step over the exact frame at x4.
        o.beforeFrame = [&](int64_t simulated) {
            if (held < 0 && simulated >= pauseAt) {
                engine::SimulationPace::SetPaused(true);
                held = 0;
            } else if (held >= 0 && ++held == 3600) {
                engine::SimulationPace::SetPaused(false);
            }
        };
        const auto report = app::RunHeadlessMatch(o);
        // Proves that the pause both began and ran its full length; otherwise an equal report
        // would say nothing about pausing. INT64_MAX stands for no pause, as no match gets that
        // far.
        if (pauseAt < INT64_MAX) EXPECT_GE(held, 3600) << "the pause came";
        return report.dump();
    };
    const std::string normal = run(1.0f, INT64_MAX);
    struct Case {
        float speed;
        int64_t pauseAt;  // simulated frames
    };
    // 90 seconds are 5400 simulated frames, so 2700 is half way. 2701 is no multiple of four, so
    // at x4 the pause is asked for off the beat of the presented frames.
    for (const Case& c :
         {Case{0.5f, INT64_MAX}, Case{2.0f, INT64_MAX}, Case{4.0f, INT64_MAX}, Case{1.0f, 2700}, Case{4.0f, 2701}}) {
        EXPECT_EQ(run(c.speed, c.pauseAt), normal) << "x" << c.speed << " paused at " << c.pauseAt;
        EXPECT_FALSE(engine::SimulationPace::paused());
        EXPECT_EQ(engine::SimulationPace::speed(), 1.0f) << "the engine is left at x1";
    }
}

TEST_F(HeadlessMatchTest, TimingSitsUnderItsOwnKeyAndLeavesTheMatchReportAsItWas) {
    const auto plain = Run(11, 1, 20.0f);
    Reset();
    app::HeadlessMatchOptions o = Autoplayed(11, 1, 20.0f);
    o.timing = true;
    auto timed = app::RunHeadlessMatch(o);
    ASSERT_TRUE(timed.contains("timing"));
    const auto timing = timed["timing"];
    // The timings are measured and differ from run to run, so they are taken out before the rest
    // is compared.
    timed.erase("timing");
    EXPECT_EQ(timed.dump(), plain.dump());
    // 20 seconds at 60 frames a second make 1200 frames, and at 50 fixed steps a second 1000
    // steps.
    EXPECT_EQ(timing["frames"], 1200);
    EXPECT_EQ(timing["fixedSteps"], 1000);
    for (const char* phase :
         {"input", "fixedUpdate", "navigation", "physics", "update", "lateUpdate", "render", "ui", "total"})
        EXPECT_TRUE(timing["seconds"].contains(phase)) << phase;
}

TEST_F(HeadlessMatchTest, TwentyOutpostsOnTheBoardNoneOnNeighbouringCells) {
    // The difficulty is the seed modulo 3, giving 1, 2, 0, 1, 2, so these five seeds cover all
    // three.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        Reset();
        const auto report = Run(seed, static_cast<int>(seed % 3), 1.0f);
        const auto& outposts = report["outposts"];
        ASSERT_EQ(outposts.size(), 20u);
        for (size_t a = 0; a < outposts.size(); ++a) {
            const float x = outposts[a]["x"], z = outposts[a]["z"];
            // Inside the hexagon of radius 8 whose corners point along z.
            EXPECT_LE(std::abs(x), 8.0f * std::sqrt(3.0f) / 2.0f);
            // The four slanted edges, folded into one by the absolute values. The limit is the
            // distance from centre to edge, about 6.93; the corner at x = 0, z = 8 gives 8 * 0.866
            // and lies just on it.
            EXPECT_LE(std::abs(x) * 0.5f + std::abs(z) * std::sqrt(3.0f) / 2.0f, 8.0f * std::sqrt(3.0f) / 2.0f);
            for (size_t b = a + 1; b < outposts.size(); ++b) {
                const float dx = x - float(outposts[b]["x"]), dz = z - float(outposts[b]["z"]);
                // Neighbouring cells are 1.0746 apart; the next nearest are 1.861 apart.
                EXPECT_GT(std::sqrt(dx * dx + dz * dz), 1.8f) << "seed " << seed;
            }
        }
    }
}

TEST_F(HeadlessMatchTest, TheReportDescribesEveryColourInEnumOrder) {
    const auto report = Run(3, 2, 30.0f);
    EXPECT_EQ(report["scene"], "Map0");
    EXPECT_EQ(report["player"], "Red");
    ASSERT_EQ(report["alliances"].size(), 6u);
    const char* names[] = {"Red", "Blue", "Green", "Yellow", "Purple", "Turquoise"};
    for (size_t k = 0; k < 6; ++k) {
        const auto& a = report["alliances"][k];
        EXPECT_EQ(a["alliance"], names[k]);
        EXPECT_GE(a["spawned"].get<int>(), 3);
        // A colour that fell has no pieces left, and fell within the run.
        if (!a["eliminatedAt"].is_null()) {
            EXPECT_EQ(a["pieces"], 0);
            EXPECT_LE(a["eliminatedAt"].get<float>(), report["seconds"].get<float>());
        }
    }
    // The tolerance of 0.05 seconds is three frames at 60 a second.
    EXPECT_NEAR(report["seconds"].get<float>(), 30.0f, 0.05f);
}

}  // namespace

#include "app/MatchRecorder.h"
#include "engine/platform/App.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/RewardDatabase.h"

namespace {

// Every enemy falls at once in a real Map0 match: the win is counted, paid by the table and saved.
TEST_F(HeadlessMatchTest, AWonMatchPaysTheMapsRewardAndSavesIt) {
    for (int difficulty : {0, 2}) {
        Reset();
        // Set after Reset, which puts the match settings back to their defaults.
        Global::StaticInformation::difficulty = difficulty;
        const int before = Global::PlayerPrefsManager::GetCoins();
        {
            // The app lives only in this block, so it is gone before the store is read back below.
            engine::App app(engine::AppOptions{});
            app.loop().Reset();
            auto& scene = engine::SceneManager::LoadSceneImmediately("Map0");
            auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
            app.RunFrames(3);
            for (auto* group : gm->allianceGroups) {
                // The player's own pieces are spared, which leaves that colour the only one
                // standing.
                if (group == gm->GetPlayerPieces()) continue;
                for (auto* piece : group->GetAllPieces()) piece->TakeDamage(1000.0f, nullptr);
            }
            app.RunFrames(2);
        }
        const int reward = Global::RewardDatabase::GetReward(0, difficulty);
        // A reward of zero would let the coin check pass with nothing paid.
        EXPECT_GT(reward, 0);
        EXPECT_EQ(Global::PlayerPrefsManager::GetCoins(), before + reward) << "difficulty " << difficulty;
        // The store on disk holds it too.
        Global::PlayerPrefsManager::Reset();
        EXPECT_EQ(Global::PlayerPrefsManager::GetCoins(), before + reward);
        EXPECT_EQ(Global::PlayerPrefsManager::GetMapWinCount(0), 1);
        EXPECT_EQ(Global::PlayerPrefsManager::GetDifficultyWinCount(difficulty), 1);
        // The win counts are expected to be exactly 1, so the first win must not be on disk when
        // the next difficulty starts.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
}

}  // namespace

namespace {

// Whole autoplay matches over seeds at every difficulty; QUILLMOOR_SOAK=1 plays many more.
TEST_F(HeadlessMatchTest, WholeMatchesOverSeedsKeepTheirRules) {
    // Only the variable's presence counts: an empty value or 0 turns the long run on as well. It
    // then plays 40 seeds at three difficulties, 120 matches, and three more for the repeats.
    const bool soak = std::getenv("QUILLMOOR_SOAK") != nullptr;
    const uint64_t seeds = soak ? 40 : 1;
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        int decided = 0;
        for (uint64_t seed = 1; seed <= seeds; ++seed) {
            Reset();
            const auto report = Run(seed, difficulty, 1800.0f);
            ASSERT_EQ(report["outposts"].size(), 20u);
            if (report["result"] != "undecided") ++decided;
            // Each match starts from an empty store, so the coins are the starting sum, plus the
            // map's reward after a win. A lost or undecided match adds nothing.
            const int expected = Global::PlayerPrefsManager::DefaultCoins +
                                 (report["result"] == "win" ? Global::RewardDatabase::GetReward(0, difficulty) : 0);
            EXPECT_EQ(report["coins"], expected) << "seed " << seed << " difficulty " << difficulty;
            // The repeat costs a second whole match, so the short run makes it at the middle
            // difficulty only.
            if (seed == 1 && (soak || difficulty == 1)) {
                Reset();
                EXPECT_EQ(report.dump(), Run(seed, difficulty, 1800.0f).dump()) << "difficulty " << difficulty;
            }
            // Winnings on disk would raise the next match's starting coins and break the sum
            // above.
            std::filesystem::remove_all(_folder);
            std::filesystem::create_directories(_folder);
        }
        // Printed for the reader only: no number of decided matches is required.
        std::printf("difficulty %d: %d of %d matches decided within 30 minutes\n", difficulty, decided,
                    static_cast<int>(seeds));
    }
}

}  // namespace
