#pragma once
#include <cstdint>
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
};

// Plays a match scene headless at 1/60 s frames until it is decided for the player or the time is up,
// and describes it: scene, seed, difficulty, player, seconds, result, coins, alliances, outposts.
// The scenes must be registered; a win pays and persists like a played win.
nlohmann::json RunHeadlessMatch(const HeadlessMatchOptions& options);

}  // namespace app
