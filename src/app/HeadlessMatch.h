#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "vocab/Alliance.h"

namespace Global {
struct Replay;
}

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
    // Keeps the match's replay in the replays folder.
    bool record = false;
    // The player's input of each simulated frame (counted from 0), in place of none; the match then handles
    // input as a watched one does, and so does its replay.
    std::function<engine::Input::Frame(int64_t frame)> input;
    // Plays this replay's match again instead, on its tape, to its end: the scene, seed, difficulty,
    // colour, autoplay and watching are the replay's, the store a scratch one that nothing reaches the
    // disk from. The replay must have been checked against this build (LoadReplay).
    std::shared_ptr<const Global::Replay> replay;
};

// Plays a match scene headless at 1/60 s frames until it is decided for the player or the time is up
// (both counted in simulated frames, so held frames of a pause change nothing),
// and describes it: scene, seed, difficulty, player, seconds, result, coins, alliances, outposts; with
// `timing`, also the wall time of each frame phase, under its own key, the only part that differs by run.
// The scenes must be registered; a win pays and persists like a played win.
nlohmann::json RunHeadlessMatch(const HeadlessMatchOptions& options);

}  // namespace app
