#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips its children to its rectangle: they are drawn, and hit by the pointer, only inside it
// (a scrolling list's viewport).
class RectMask2D : public Component {};

}  // namespace engine
