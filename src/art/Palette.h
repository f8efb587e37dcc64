#pragma once
#include "engine/core/Math.h"

// The game's colours: alliance colours told apart at a glance, and the board's neutral tones.
namespace art::palette {

// Red, Blue, Green, Yellow, Purple, Turquoise, Neutral (by the alliance's number).
engine::vec4 Alliance(int alliance);
// A darker shade of an alliance colour, for outposts it owns.
engine::vec4 AllianceDark(int alliance);

inline const engine::vec4 kBoard{0.86f, 0.83f, 0.74f, 1.0f};
inline const engine::vec4 kBoardEdge{0.55f, 0.50f, 0.42f, 1.0f};
inline const engine::vec4 kNeutralOutpost{0.62f, 0.62f, 0.64f, 1.0f};
inline const engine::vec4 kSelection{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace art::palette
