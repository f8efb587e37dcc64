/*
 * Loads the shipped maps through the scene registry and checks the boards that result. The fixture
 * gives the test its own data folder and resets the global preferences and static information
 * before registering the scenes. The tests then check the list of maps, load each map under many
 * seeds to count its outposts, and examine how the outposts of the triangle map stand. Random must
 * be seeded before a load, because the outposts are counted right after it without running a
 * frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "GeneratorBoard.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/MeshCollider.h"
#include "mapgen/GenerateMapTriangle.h"
#include "mapgen/TriangleLattice.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

// The shipped maps, built as the game builds them.
class MapScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Removing the folder
        // first clears what an earlier process with the same id may have left.
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-maps-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
    }
    // Drops the loaded scene and the global state as well as the folder, so the next test doesn't
    // inherit them.
    void TearDown() override {
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        std::filesystem::remove_all(_folder);
    }
    // Built with the fixture object, so it exists before SetUp runs and until after TearDown.
    support::Headless headless;
    std::filesystem::path _folder;
};

TEST_F(MapScenesTest, TheCarouselHoldsFiveMapsOfTheirLayouts) {
    const auto& maps = scenes::Maps();
    // Asserted, because the loop below indexes layouts, which has five entries, and later lines
    // read maps[3] and maps[4].
    ASSERT_EQ(maps.size(), 5u);
    const PlayScene::BoardShape layouts[] = {PlayScene::BoardShape::Hexagon, PlayScene::BoardShape::Square,
                                             PlayScene::BoardShape::Triangle, PlayScene::BoardShape::Hexagon,
                                             PlayScene::BoardShape::Square};
    for (size_t k = 0; k < maps.size(); ++k) {
        EXPECT_EQ(maps[k].scene, "Map" + std::to_string(k));
        EXPECT_EQ(maps[k].layout, layouts[k]) << maps[k].scene;
    }
    EXPECT_TRUE(maps[3].aroundCenter);
    EXPECT_LT(maps[4].boardRadius, maps[1].boardRadius);
}

TEST_F(MapScenesTest, EveryMapPlacesItsOutpostsWhateverTheSeed) {
    // With five maps this makes 500 loads, or 5000 in a soak run.
    const int seeds = mapgen_test::SeedCount(100, 1000);
    for (const PlayScene::MapInfo& map : scenes::Maps()) {
        for (int seed = 1; seed <= seeds; ++seed) {
            // Seeding again for each load lets a failure be repeated from the map and seed in its
            // message alone.
            engine::Random::InitState(static_cast<uint64_t>(seed));
            engine::Scene& scene = engine::SceneManager::LoadSceneImmediately(map.scene);
            auto* gm = scene.FindObjectOfType<PlayScene::GameManager>();
            ASSERT_NE(gm, nullptr) << map.scene;
            ASSERT_EQ(gm->allianceGroups.size(), static_cast<size_t>(map.alliances())) << map.scene;
            ASSERT_EQ(gm->allOutposts.size(), static_cast<size_t>(map.outposts)) << map.scene << " seed " << seed;
        }
    }
}

TEST_F(MapScenesTest, TriangleOutpostsStandOnTheBoardWhicheverWayTheyPoint) {
    int turned = 0;
    for (uint64_t seed : {1u, 2u, 3u}) {
        engine::Random::InitState(seed);
        engine::Scene& scene = engine::SceneManager::LoadSceneImmediately("Map2");
        auto* generator = scene.FindObjectOfType<PlayScene::GenerateMapTriangle>();
        ASSERT_NE(generator, nullptr);
        const auto outposts = generator->GETOutposts();
        // Outposts and cell positions are paired by index below, so the two lists must have the
        // same length.
        ASSERT_EQ(outposts.size(), generator->_allPos.size());
        for (size_t n = 0; n < outposts.size(); ++n) {
            const engine::Transform& t = outposts[n]->transform();
            if (PlayScene::TriangleLattice::IsOdd(generator->_allPos[n])) ++turned;
            // The outpost's forward axis must point straight up on odd and even cells alike, so a
            // turned outpost may only be rotated about the vertical.
            EXPECT_LT(glm::distance(t.forward(), engine::vec3(0, 1, 0)), 1e-5f) << "outpost " << n;
            // The tower and the capture area stay above the board.
            for (const auto* collider : outposts[n]->gameObject().GetComponents<engine::MeshCollider>())
                for (const engine::vec3& v : collider->vertices())
                    EXPECT_GE(t.TransformPoint(v + collider->center).y, -1e-5f) << "outpost " << n;
        }
    }
    // Guards the test itself: without at least one odd cell among the three seeds, the turned case
    // would not have been tried.
    EXPECT_GT(turned, 0);
}

}  // namespace
