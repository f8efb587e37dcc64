#pragma once

namespace engine {

// What the renderer did in its last frame; read by benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;        // every draw call: the light's depth pass, the cameras, trails, post-processing
    int triangles = 0;        // triangles those calls submitted
    int shadowDrawCalls = 0;  // of drawCalls, those of the depth pass
    int instances = 0;        // mesh instances the cameras drew
    int cameras = 0;          // cameras rendered
    int shadowMapSize = 0;    // texels a side of the light's depth map; 0 without shadows
    int samples = 0;          // of the screen's multisampling
    int postPasses = 0;       // post-processing passes drawn
};

}  // namespace engine
