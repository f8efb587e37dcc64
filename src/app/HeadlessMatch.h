#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "vocab/Alliance.h"

namespace app {

struct HeadlessMatchOptions {
    std::string scene = "Map0";
    uint64_t seed = 1;
    float seconds = 1800.0f;  // simulated
    int difficulty = 1;
    PlayScene::Alliance color = PlayScene::Alliance::Red;
    bool autoplay = false;
    bool timing = false;  // adds "timing": the frame loop's wall time per phase
    // Also do what only the screen would show (poses, overlay placement, pointer handling), which a
    // headless match skips; the report is the same either way.
    bool looks = false;
    // Simulated frames per presented frame (0.5, 1, 2 or 4): the same match at any of them.
    float speed = 1.0f;
    // Called before every presented frame, with the simulated frames so far (tests pause and resume here).
    std::function<void(int64_t simulatedFrames)> beforeFrame;
};

// Plays a match scene headless at 1/60 s frames until it is decided for the player or the time is up
// (both counted in simulated frames, so held frames of a pause change nothing),
// and describes it: scene, seed, difficulty, player, seconds, result, coins, alliances, outposts; with
// `timing`, also the wall time of each frame phase, under its own key, the only part that differs by run.
// The scenes must be registered; a win pays and persists like a played win.
nlohmann::json RunHeadlessMatch(const HeadlessMatchOptions& options);

}  // namespace app
