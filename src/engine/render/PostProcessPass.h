#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Shaders.h"

namespace engine {

class GlProgram;

// Colour grading and the vignette as one full-screen pass over a camera's picture.
class PostProcessPass {
public:
    explicit PostProcessPass(GlslDialect dialect);
    ~PostProcessPass();

    // Whether the look changes the picture at all.
    static bool Changes(const PostProcessProfile& look);
    // The grading as the shader's factors: exposure (2^EV), brightness, contrast and saturation, each
    // 1 for a neutral setting; the -100 .. 100 settings run from 0 to 2.
    static vec4 GradeFactors(const PostProcessProfile::ColorGrading& grading);

    // Draws `look` applied to `source` (a texture of sourceSize pixels, read at the same pixels) over
    // `viewport` of the bound framebuffer.
    void Draw(const PostProcessProfile& look, uint32_t source, vec2 sourceSize, const Rect& viewport);

private:
    std::unique_ptr<GlProgram> _program;
    uint32_t _vao = 0;
};

}  // namespace engine
