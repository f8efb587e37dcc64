/*
 * Checks where a singleton component comes from when asked for: one already in the loaded scene is
 * used as it is, otherwise one is made in the persistent scene and outlives scene loads. Scenes
 * and instance are static state, so the fixture resets both around each test.
 */
#include "progress/SingletonBase.h"

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"

namespace {

class Jukebox : public Global::SingletonBase<Jukebox> {};

class SingletonBaseTest : public testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Reset();
        Jukebox::Reset();
    }
    void TearDown() override {
        Jukebox::Reset();
        engine::SceneManager::Reset();
    }
    static engine::Scene& Enter(const std::string& name, std::function<void(engine::Scene&)> build = {}) {
        // Without a build function the scene is registered with one that adds nothing.
        engine::SceneManager::Register(
            name, build ? build : [](engine::Scene&) {});
        return engine::SceneManager::LoadSceneImmediately(name);
    }
};

TEST_F(SingletonBaseTest, MissingInstanceIsMadeOnceOnAPersistentObject) {
    Enter("Start");
    // Counted first, so the test can expect exactly one new object whatever the persistent scene
    // already holds.
    const size_t before = engine::SceneManager::persistentScene().objectCount();
    Jukebox* first = Jukebox::Instance();
    Jukebox* second = Jukebox::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine::SceneManager::persistentScene().objectCount(), before + 1);
    EXPECT_EQ(&first->scene(), &engine::SceneManager::persistentScene());

    Enter("Shop");  // survives the load
    EXPECT_EQ(Jukebox::Instance(), first);
    EXPECT_EQ(engine::SceneManager::persistentScene().objectCount(), before + 1);
}

TEST_F(SingletonBaseTest, InstanceInALoadedSceneIsFoundAndNotMadePersistent) {
    Jukebox* authored = nullptr;
    engine::Scene& scene =
        Enter("Start", [&](engine::Scene& s) { authored = s.CreateGameObject("Jukebox")->AddComponent<Jukebox>(); });
    const size_t persistent = engine::SceneManager::persistentScene().objectCount();
    EXPECT_EQ(Jukebox::Instance(), authored);
    EXPECT_EQ(&authored->scene(), &scene);
    EXPECT_EQ(engine::SceneManager::persistentScene().objectCount(), persistent);
}

TEST_F(SingletonBaseTest, InstanceGoneWithItsSceneCountsAsNone) {
    Enter("Start", [](engine::Scene& s) { s.CreateGameObject("Jukebox")->AddComponent<Jukebox>(); });
    Jukebox* old = Jukebox::Instance();
    ASSERT_NE(old, nullptr);
    // The load takes the old instance away with its scene. From here old may dangle, so the checks
    // look at the new one's scene and not at whether the addresses differ.
    Enter("Shop");
    Jukebox* fresh = Jukebox::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->alive());
    EXPECT_EQ(&fresh->scene(), &engine::SceneManager::persistentScene());
}

}  // namespace
