#include "art/Palette.h"

#include <algorithm>

namespace art::palette {
namespace {

constexpr engine::vec4 kNeutral{0.55f, 0.55f, 0.57f, 1.0f};

}  // namespace

const std::vector<AlliancePalette>& Palettes() {
    static const std::vector<AlliancePalette> all = {
        {"Normal",
         {{{0.86f, 0.20f, 0.18f, 1.0f},
           {0.18f, 0.42f, 0.90f, 1.0f},
           {0.22f, 0.70f, 0.26f, 1.0f},
           {0.96f, 0.80f, 0.14f, 1.0f},
           {0.58f, 0.28f, 0.78f, 1.0f},
           {0.10f, 0.76f, 0.74f, 1.0f},
           kNeutral}}},
        // Green goes light and minty, Blue deeper: the red-green axis is gone, lightness and blue-yellow are left.
        {"Deuteranopia",
         {{{0.86f, 0.20f, 0.18f, 1.0f},
           {0.07f, 0.42f, 0.92f, 1.0f},
           {0.37f, 0.88f, 0.51f, 1.0f},
           {0.96f, 0.80f, 0.14f, 1.0f},
           {0.61f, 0.27f, 0.75f, 1.0f},
           {0.10f, 0.76f, 0.74f, 1.0f},
           kNeutral}}},
        // Purple darker and redder, so that it no longer falls on Blue once red is dimmed.
        {"Protanopia",
         {{{0.86f, 0.20f, 0.18f, 1.0f},
           {0.18f, 0.45f, 0.96f, 1.0f},
           {0.22f, 0.69f, 0.26f, 1.0f},
           {0.96f, 0.80f, 0.14f, 1.0f},
           {0.56f, 0.19f, 0.60f, 1.0f},
           {0.10f, 0.76f, 0.74f, 1.0f},
           kNeutral}}},
        // Turquoise brighter and Blue darker: without the blue-yellow axis they would meet.
        {"Tritanopia",
         {{{0.86f, 0.20f, 0.18f, 1.0f},
           {0.19f, 0.38f, 0.86f, 1.0f},
           {0.20f, 0.68f, 0.23f, 1.0f},
           {0.96f, 0.80f, 0.14f, 1.0f},
           {0.58f, 0.28f, 0.78f, 1.0f},
           {0.30f, 0.95f, 0.94f, 1.0f},
           kNeutral}}},
    };
    return all;
}

const AlliancePalette& Named(std::string_view name) {
    const auto& all = Palettes();
    const auto it = std::find_if(all.begin(), all.end(), [&](const AlliancePalette& p) { return p.name == name; });
    return it == all.end() ? all.front() : *it;
}

engine::vec4 Alliance(int alliance, std::string_view palette) {
    const auto& colours = Named(palette).colours;
    return colours[static_cast<size_t>(std::clamp(alliance, 0, 6))];
}

engine::vec4 AllianceDark(int alliance, std::string_view palette) {
    const engine::vec4 c = Alliance(alliance, palette);
    return {c.x * 0.72f, c.y * 0.72f, c.z * 0.72f, 1.0f};
}

}  // namespace art::palette
