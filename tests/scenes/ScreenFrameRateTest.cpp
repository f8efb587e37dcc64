/*
 * Loads four scenes headlessly and compares the idle frame rate each one asks for: 30 in the
 * menus, 0 in the match.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "progress/PrefsFixture.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

class ScreenFrameRateTest : public progress_test::PrefsFixture {};

TEST_F(ScreenFrameRateTest, MenusRestAtThirtyFramesAndTheMatchIsNotCapped) {
    support::Headless h;
    scenes::RegisterScenes();
    const std::vector<std::pair<std::string, int>> screens = {
        {"Start", 30},
        {"StageSelect", 30},
        {"Shop", 30},
        {"Map0", 0},
    };
    // EXPECT keeps the loop going after a mismatch, so one run names every screen that is wrong.
    for (const auto& [name, fps] : screens) EXPECT_EQ(h.Load(name).idleFrameRate, fps) << name;
}

}  // namespace
