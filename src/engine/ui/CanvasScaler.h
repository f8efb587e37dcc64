#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// How big a canvas unit is on screen. ScaleWithScreenSize follows the screen's width: a screen as wide
// as the reference resolution has one pixel per unit, twice as wide two.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    vec2 referenceResolution{800.0f, 450.0f};
    float scaleFactor = 1.0f;  // ConstantPixelSize only

    float ScaleFactorFor(const vec2& screen) const {
        if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0.0f) return scaleFactor;
        return screen.x / referenceResolution.x;
    }
};

}  // namespace engine
