#pragma once
#include "engine/core/Math.h"

namespace PlayScene {

// How well coloured text stands out from what lies behind it, by the usual relative-luminance ratio
// (1 for equal colours, 21 for black on white).
float ContrastRatio(engine::vec4 a, engine::vec4 b);

// The colour itself when it stands out from `behind` by at least `ratio`; else the colour lightened
// toward white (or darkened toward black, whichever gets there) just enough. Alpha is kept.
engine::vec4 ReadableOn(engine::vec4 colour, engine::vec4 behind, float ratio);

}  // namespace PlayScene
