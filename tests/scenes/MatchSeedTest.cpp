/*
 * Checks that a match's seed decides where its outposts stand, by loading Map2 again in the same
 * engine and comparing the positions exactly. `matchSeed` and `freshSeedPerMatch` are static and
 * steer the next load, so a test sets them before LoadBoard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

using Global::StaticInformation;

class MatchSeedTest : public progress_test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
        scenes::RegisterScenes();
    }
    // The static seed settings are cleared once the engine is gone, so that no test inherits a
    // seed.
    void TearDown() override {
        _headless.reset();
        StaticInformation::Reset();
        PrefsFixture::TearDown();
    }

    // The board a match lays out: its outposts' positions, in creation order.
    std::vector<engine::vec3> LoadBoard(const std::string& scene) {
        _headless->Load(scene);
        _headless->Step(2);
        std::vector<engine::vec3> spots;
        for (auto* outpost : _headless->FindOfType<PlayScene::GameManager>()->allOutposts)
            spots.push_back(outpost->transform().position());
        return spots;
    }
    // Gives an empty string when there is no label, which the last test takes as no seed being
    // shown.
    std::string SeedLabel() {
        // The label sits in the settings window, hidden until the player opens it.
        engine::GameObject* window = _headless->Find("Settings");
        engine::Transform* seed = window ? window->transform().Find("SettingsPanel/Seed") : nullptr;
        if (!seed) return "";
        return seed->gameObject().GetComponent<engine::Text>()->text;
    }

    std::unique_ptr<support::Headless> _headless;
};

TEST_F(MatchSeedTest, AGivenSeedLaysOutTheSameBoardWhateverCameBefore) {
    StaticInformation::matchSeed = 42;
    const auto first = LoadBoard("Map2");
    // Draws made before the match (a menu's backdrop) do not shift it.
    for (int i = 0; i < 100; ++i) engine::Random::value();
    EXPECT_EQ(LoadBoard("Map2"), first);
    EXPECT_EQ(SeedLabel(), "Seed 42");
}

TEST_F(MatchSeedTest, EveryMatchDrawsItsOwnSeedAndShowsIt) {
    StaticInformation::freshSeedPerMatch = true;
    LoadBoard("Map2");
    ASSERT_TRUE(StaticInformation::matchSeed.has_value());
    const uint64_t seed = *StaticInformation::matchSeed;
    EXPECT_EQ(SeedLabel(), "Seed " + std::to_string(seed));

    // The shown seed replays that board.
    const auto drawn = LoadBoard("Map2");
    // Read after the load, since with fresh seeds on that load replaced the seed of the first
    // match.
    const uint64_t second = *StaticInformation::matchSeed;
    // Turned off before the replay, or the load would draw yet another seed over the one given.
    StaticInformation::freshSeedPerMatch = false;
    StaticInformation::matchSeed = second;
    EXPECT_EQ(LoadBoard("Map2"), drawn);
}

TEST_F(MatchSeedTest, WithoutASeedTheMatchGoesOnFromTheRandomState) {
    engine::SeedRandomSources(7);
    const auto first = LoadBoard("Map2");
    // The first load used up draws, so the state has to be put back to the same start.
    engine::SeedRandomSources(7);
    EXPECT_EQ(LoadBoard("Map2"), first);
    EXPECT_FALSE(StaticInformation::matchSeed.has_value());
    EXPECT_EQ(SeedLabel(), "");
}

}  // namespace
