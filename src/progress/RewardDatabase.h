#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Global {

// Coins paid for winning a match, by map number and difficulty. Fixed for the life of the program.
class RewardDatabase {
public:
    using Row = std::array<int32_t, 3>;  // easy, medium, hard

    static const std::map<int32_t, Row>& Rewards();

    // The match running now: the map number from the active scene's name, at StaticInformation::difficulty.
    // 0 for a scene without a map number or a map without a row.
    static int32_t GetReward();
    // 0 when the map has no row (or the difficulty is outside 0..2).
    static int32_t GetReward(int32_t index, int32_t difficulty);

    // The decimal digits of a scene name, in order, read as one number ("Map3" gives 3); none when the
    // name holds no digits or they do not fit in 32 bits.
    static std::optional<int32_t> MapNumberOf(const std::string& sceneName);

    // The table is constant; kept for symmetry with the other static classes.
    static void Reset() {}
};

}  // namespace Global
