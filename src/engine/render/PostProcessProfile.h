#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A look: colour grading and a vignette. Shared through std::shared_ptr and swapped on a volume.
// An effect that is not enabled leaves the blended look as the volumes below it made it.
class PostProcessProfile {
public:
    struct ColorGrading {
        bool enabled = false;
        float postExposure = 0.0f;  // EV
        float brightness = 0.0f;    // -100 .. 100
        float contrast = 0.0f;      // -100 .. 100
        float saturation = 0.0f;    // -100 .. 100
        vec4 colorFilter{1.0f};     // multiplies the picture
    };
    struct Vignette {
        bool enabled = false;
        vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        vec2 center{0.5f, 0.5f};
        float intensity = 0.0f;   // 0 .. 1
        float smoothness = 0.2f;  // 0.01 .. 1
    };

    std::string name;
    ColorGrading colorGrading;
    Vignette vignette;
};

}  // namespace engine
