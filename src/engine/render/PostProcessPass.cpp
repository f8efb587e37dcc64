/*
 * Applies colour grading and a vignette by drawing one triangle with a shader that reads the
 * camera's picture. Changes tells whether a look would have a visible effect, and Draw turns the
 * settings into uniforms, sets the GL state and draws. The caller binds the destination
 * framebuffer beforehand.
 */
#include "engine/render/PostProcessPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GlProgram.h"

namespace engine {

PostProcessPass::PostProcessPass(GlslDialect dialect) {
    _program = std::make_unique<GlProgram>(
        "post-processing", Shaders::Compose(dialect, Shaders::Stage::Vertex, Shaders::PostVertex()),
        Shaders::Compose(dialect, Shaders::Stage::Fragment, Shaders::PostFragment()));
    // Core profiles draw nothing without a vertex array, even one without attributes.
    glGenVertexArrays(1, &_vao);
}

PostProcessPass::~PostProcessPass() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

// Being enabled is not enough: an effect with neutral settings does not count, nor does a vignette
// of zero intensity, whatever its colour.
bool PostProcessPass::Changes(const PostProcessProfile& look) {
    const auto& g = look.colorGrading;
    const bool grades = g.enabled && (g.postExposure != 0.0f || g.brightness != 0.0f || g.contrast != 0.0f ||
                                      g.saturation != 0.0f || g.colorFilter != vec4(1.0f));
    const bool vignettes = look.vignette.enabled && look.vignette.intensity > 0.0f;
    return grades || vignettes;
}

vec4 PostProcessPass::GradeFactors(const PostProcessProfile::ColorGrading& g) {
    // A setting of 50 gives 1.5, -100 gives 0, and 250 is clamped to 100 and gives 2.
    auto factor = [](float setting) { return 1.0f + std::clamp(setting, -100.0f, 100.0f) / 100.0f; };
    return vec4(std::exp2(g.postExposure), factor(g.brightness), factor(g.contrast), factor(g.saturation));
}

void PostProcessPass::Draw(const PostProcessProfile& look, uint32_t source, vec2 sourceSize, const Rect& viewport) {
    GlProgram& p = *_program;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    p.Set("uScene", 0);
    // The lower limit of one pixel avoids dividing by zero for an empty source.
    p.Set("uInvTargetSize", vec2(1.0f) / glm::max(sourceSize, vec2(1.0f)));
    p.Set("uViewport", vec4(viewport.x, viewport.y, std::max(viewport.width, 1.0f), std::max(viewport.height, 1.0f)));
    const auto& g = look.colorGrading;
    p.Set("uGrading", g.enabled ? 1 : 0);
    p.Set("uGrade", GradeFactors(g));
    p.Set("uColorFilter", vec3(g.colorFilter));
    const auto& v = look.vignette;
    p.Set("uVignette", v.enabled ? 1 : 0);
    p.Set("uVignetteColor", v.color);
    // Smoothness is held at 0.01 or more, so the shader never receives a zero width.
    p.Set("uVignetteShape", vec4(v.center, std::clamp(v.intensity, 0.0f, 1.0f), std::clamp(v.smoothness, 0.01f, 1.0f)));

    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), static_cast<GLsizei>(viewport.width),
               static_cast<GLsizei>(viewport.height));
    // These three stay disabled after the pass, and the program and source texture stay bound, so
    // later drawing must set the state it needs.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
