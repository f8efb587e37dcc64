#pragma once
#include "engine/core/Component.h"

namespace engine {

// Where the player's ears are. Sound is not placed in space yet; the listener only marks the spot.
class AudioListener : public Component {};

}  // namespace engine
