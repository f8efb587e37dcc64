#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// The game's colours: alliance colours told apart at a glance, and the board's neutral tones.
namespace art::palette {

// One choice of the alliance colours: Red, Blue, Green, Yellow, Purple, Turquoise, Neutral (by the
// alliance's number). The colour-vision sets move each hue only as far as it takes for every pair to stay
// apart (CIE76 ΔE of at least 30) for a viewer with that deficiency, and keep each name's hue family.
struct AlliancePalette {
    std::string name;
    std::array<engine::vec4, 7> colours;
};

// "Normal" first (the game's own colours), then "Deuteranopia", "Protanopia", "Tritanopia".
const std::vector<AlliancePalette>& Palettes();
// The palette of that name; an unknown name is Normal.
const AlliancePalette& Named(std::string_view name);

engine::vec4 Alliance(int alliance, std::string_view palette = "Normal");
// A darker shade of an alliance colour, for outposts it owns.
engine::vec4 AllianceDark(int alliance, std::string_view palette = "Normal");

inline const engine::vec4 kBoard{0.86f, 0.83f, 0.74f, 1.0f};
inline const engine::vec4 kBoardEdge{0.55f, 0.50f, 0.42f, 1.0f};
inline const engine::vec4 kNeutralOutpost{0.62f, 0.62f, 0.64f, 1.0f};
inline const engine::vec4 kSelection{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace art::palette
