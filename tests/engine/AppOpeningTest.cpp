/*
 * Checks the whileOpening callback, which the App constructor runs while it opens, both headless
 * and with a real window. A scene loaded there must be active once the constructor returns, and an
 * exception thrown there must reach the caller with nothing left behind. Scenes and engine state
 * are global, so each round resets the engine before registering its scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/App.h"
#include "engine/platform/ResetEngine.h"

namespace {

using engine::App;
using engine::AppOptions;
using engine::SceneManager;

struct Mode {
    const char* name;
    bool headless;
};
const Mode kModes[] = {{"headless", true}, {"windowed", false}};

// The dummy audio driver is only a default: the last argument 0 keeps a value already set in the
// environment.
AppOptions Options(const Mode& mode) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    AppOptions options;
    options.headless = mode.headless;
    options.width = 320;
    options.height = 200;
    options.noteAway = false;
    return options;
}

// The windowed round needs a display; the headless one runs everywhere.
bool Skip(const Mode& mode) { return !mode.headless && !std::getenv("DISPLAY"); }

TEST(AppOpeningTest, TheSceneBuiltWhileTheWindowOpensIsTheOneTheFirstFrameRuns) {
    for (const Mode& mode : kModes) {
        if (Skip(mode)) continue;
        engine::ResetEngine();
        SceneManager::Register("Opened", [](engine::Scene& s) { s.CreateGameObject("built meanwhile"); });
        AppOptions options = Options(mode);
        options.whileOpening = [] { SceneManager::LoadSceneImmediately("Opened"); };
        App app(options);
        engine::Scene* scene = SceneManager::GetActiveScene();
        ASSERT_NE(scene, nullptr) << mode.name;
        EXPECT_EQ(scene->name(), "Opened") << mode.name;
        EXPECT_NE(scene->Find("built meanwhile"), nullptr) << mode.name;
        EXPECT_EQ(app.Frame(App::kHeadlessFrame), 1) << mode.name;
        // Only the windowed App has a renderer.
        EXPECT_EQ(app.renderer() != nullptr, !mode.headless) << mode.name;
    }
    engine::ResetEngine();
}

TEST(AppOpeningTest, AFaultWhileTheWindowOpensComesOutOfTheAppAndLeavesNothingHalfMade) {
    for (const Mode& mode : kModes) {
        if (Skip(mode)) continue;
        engine::ResetEngine();
        SceneManager::Register("Broken", [](engine::Scene& s) {
            s.CreateGameObject("half made");
            throw std::runtime_error("data/maps.json: 'boardRadius' is not a number");
        });
        AppOptions options = Options(mode);
        options.whileOpening = [] { SceneManager::LoadSceneImmediately("Broken"); };
        try {
            App app(options);
            ADD_FAILURE() << mode.name << ": the App opened over a fault";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "data/maps.json: 'boardRadius' is not a number") << mode.name;
        }
        // The destructor of an object whose constructor throws does not run, so the constructor
        // itself has to undo what it began, the half-built scene included.
        EXPECT_EQ(SceneManager::GetActiveScene(), nullptr) << mode.name;
        // The window and the display connection went with it: the next one opens as the first did.
        App again(Options(mode));
        EXPECT_EQ(again.Frame(App::kHeadlessFrame), 1) << mode.name;
    }
    engine::ResetEngine();
}

}  // namespace
