#pragma once
#include <cstdint>

namespace PlayScene {

// A colour. A match of N alliances plays the first N colours in this order; Neutral marks unowned outposts.
enum class Alliance : int32_t { Red = 0, Blue = 1, Green = 2, Yellow = 3, Purple = 4, Turquoise = 5, Neutral = 6 };

// Whether a group is the player's.
enum class AllianceContext : int32_t { Enemy = 0, Player = 1 };

// The four animation flags of a piece; exactly one is set at a time.
enum class AnimationState : int32_t { Idle = 0, Walking = 1, Squatting = 2, Punching = 3 };

// "Red" ... "Neutral"; nullptr for a value outside the enum.
const char* AllianceName(Alliance alliance);

}  // namespace PlayScene
