#pragma once

namespace engine {

// What the renderer does at each graphics quality level (AppServices::qualityLevel): 0 for slow
// devices and batteries, 2 for a desktop GPU.
struct RenderQuality {
    int msaaSamples = 0;       // of the screen's picture
    int shadowMapSize = 1024;  // texels a side (half that for soft shadows); 0: no shadows at all
    bool postProcessing = true;

    // Levels below 0 render as 0, above 2 as 2. On a software rasteriser the light's depth pass and the
    // taps cost as much as the view itself, so the lowest level does without them.
    static constexpr RenderQuality ForLevel(int level) {
        if (level <= 0) return {0, 0, false};
        if (level == 1) return {2, 1024, true};
        return {4, 2048, true};
    }
};

}  // namespace engine
