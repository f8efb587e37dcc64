#pragma once
#include <array>

namespace BotController {

// What a difficulty makes of a computer-controlled piece: how often its bot decides and what its hits do
// with the piece's damage. Indexed by the difficulty, 0 to 2: EasyBot, BotController (medium), HardBot.
struct BotDifficulty {
    float evalCooldown;  // seconds of fixed-step time between decisions
    float damageFactor;  // 1 leaves the piece's damage as authored
};

inline constexpr std::array<BotDifficulty, 3> BotDifficulties{{
    {22.5f, 0.8f},
    {15.0f, 1.0f},
    {7.5f, 1.2f},
}};

}  // namespace BotController
