#pragma once
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How big a canvas unit is on screen. ScaleWithScreenSize follows the screen's width: a screen as wide
// as the reference resolution has one pixel per unit, twice as wide two; the UI scale multiplies that.
// A UI scale above 1 stops where the canvas would get smaller than minimumSize, the units its layout needs
// (never below the unscaled size, which every layout is made for).
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    // The player's UI scale for every canvas that scales with the screen; 1 is the authored size.
    static inline float uiScale = 1.0f;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    vec2 referenceResolution{800.0f, 450.0f};
    vec2 minimumSize{800.0f, 450.0f};
    float scaleFactor = 1.0f;  // ConstantPixelSize only

    float ScaleFactorFor(const vec2& screen) const {
        if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f) return scaleFactor;
        const float authored = screen.x / referenceResolution.x;
        const float wanted = authored * uiScale;
        if (uiScale <= 1.0f || minimumSize.x <= 0.0f || minimumSize.y <= 0.0f) return wanted;
        const float fits = std::min(screen.x / minimumSize.x, screen.y / minimumSize.y);
        return std::max(authored, std::min(wanted, fits));
    }
};

}  // namespace engine
