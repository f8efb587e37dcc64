/*
 * Loads the start scene headlessly and clicks its buttons by object name, then checks the chosen
 * difficulty and the scene that becomes active. SetUp points the game at a temporary folder before
 * anything is loaded, and TearDown deletes it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ui/RectTransform.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

class StartSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder.
        _folder = std::filesystem::temp_directory_path() / ("quillmoor-start-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        // Both resets come after the folder is set, so no progress or difficulty left by an
        // earlier test reaches the scene.
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
        h.Load("Start");
        h.Step();
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // Clicks the middle of a named widget; the screen's origin is at the bottom-left, the rect's at the top-left.
    void ClickOn(const std::string& name) {
        auto* object = h.Find(name);
        ASSERT_NE(object, nullptr) << name;
        const engine::Rect r = engine::RectTransform::Of(*object)->GetScreenRect();
        const engine::vec2 centre(r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2));
        h.Click(centre);
        h.Flush();
        h.Step();
    }

    std::filesystem::path _folder;
    support::Headless h;
};

TEST_F(StartSceneTest, EveryMapHasAButtonThatStartsItAtTheChosenDifficulty) {
    // A map's button bears the name of its scene, which is how it is found.
    for (const auto& map : scenes::Maps()) EXPECT_NE(h.Find(map.scene), nullptr) << map.scene;
    ClickOn("Hard");
    EXPECT_EQ(Global::StaticInformation::difficulty, 2);
    ClickOn("Map2");
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map2");
}

TEST_F(StartSceneTest, PlayOpensTheMapSelection) {
    ClickOn("Play");
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "StageSelect");
}

}  // namespace
