/*
 * Owns the framebuffers the screen cameras draw into and brings their picture to the window. A
 * frame calls Ensure first, BindCanvas before drawing, Resolve when a pass needs the picture as a
 * plain texture, BindWindowForPass if that pass draws into the window itself, and Present last.
 * Zero handles carry meaning: no canvas means framebuffer 0, the window, and no resolved
 * framebuffer means Resolve has nothing to do. The GL context has to be current throughout,
 * destruction included.
 */
#include "engine/render/FrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Error.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"

namespace engine {

FrameTarget::~FrameTarget() {
    Free();
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

// Leaves the vertex array and the resolve program alone, so that a resize does not compile the
// shader again. The zeroed handles make a second call harmless and direct() true.
void FrameTarget::Free() {
    if (_canvas) glDeleteFramebuffers(1, &_canvas);
    // One handle names either a texture or a renderbuffer, and _shaderResolve tells which; Ensure
    // therefore frees before it changes that flag.
    if (_canvasColor) {
        if (_shaderResolve)
            glDeleteTextures(1, &_canvasColor);
        else
            glDeleteRenderbuffers(1, &_canvasColor);
    }
    if (_canvasDepth) glDeleteRenderbuffers(1, &_canvasDepth);
    if (_resolved) glDeleteFramebuffers(1, &_resolved);
    if (_resolvedColor) glDeleteTextures(1, &_resolvedColor);
    _canvas = _canvasColor = _canvasDepth = _resolved = _resolvedColor = 0;
    _made = false;
}

void FrameTarget::Ensure(int width, int height, int samples, bool picture, bool resolveToWindow) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Without a reader the resolve may go straight to the window; GLES wants equal formats for that.
    picture = picture || (samples > 0 && !resolveToWindow);
    // Cleared ahead of the early return: the flag belongs to one frame, and an unchanged target
    // must present again in the next.
    _passOnWindow = false;
    const bool shaderResolve = samples > 0 && resolveToWindow;
    if (_made && width == _width && height == _height && samples == _samples && picture == _picture &&
        shaderResolve == _shaderResolve)
        return;
    Free();
    _made = true;
    _shaderResolve = shaderResolve;
    // Recorded before the window-only return below, because BindCanvas and ReadResolved need the
    // size in that shape too.
    _width = width;
    _height = height;
    _samples = samples;
    _picture = picture;
    if (samples == 0 && !picture) return;  // the window's framebuffer

    if (picture) {
        glGenTextures(1, &_resolvedColor);
        glBindTexture(GL_TEXTURE_2D, _resolvedColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &_resolved);
        glBindFramebuffer(GL_FRAMEBUFFER, _resolved);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _resolvedColor, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Error("the resolve framebuffer is incomplete");
    }

    if (shaderResolve) {
        glGenTextures(1, &_canvasColor);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _canvasColor);
        // Fixed sample positions, as a texture beside a renderbuffer must have.
        glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, width, height, GL_TRUE);
        // The GL may allocate more samples than requested, say 4 for a request of 3, so the shader
        // is built for the count read back and not for the request.
        GLint made = samples;
        glGetTexLevelParameteriv(GL_TEXTURE_2D_MULTISAMPLE, 0, GL_TEXTURE_SAMPLES, &made);
        made = std::max(static_cast<int>(made), 1);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        // The count built in: a software rasteriser runs a loop of known length as fast as its own resolve.
        if (!_resolver || made != _resolverSamples) {
            const std::vector<std::string> defines{"SAMPLES " + std::to_string(made)};
            _resolver = std::make_unique<GlProgram>(
                "multisample resolve, " + std::to_string(made) + " samples",
                Shaders::Compose(GlslDialect::Desktop330, Shaders::Stage::Vertex, Shaders::PostVertex()),
                Shaders::Compose(GlslDialect::Desktop330, Shaders::Stage::Fragment, Shaders::ResolveFragment(),
                                 defines));
            _resolverSamples = made;
        }
        if (!_vao) glGenVertexArrays(1, &_vao);  // core profiles draw nothing without one
    } else {
        glGenRenderbuffers(1, &_canvasColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _canvasColor);
        // With 0 samples this makes ordinary storage, so one path serves a plain canvas and a
        // multisampled one that is resolved by a blit.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    }
    glGenRenderbuffers(1, &_canvasDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _canvasDepth);
    // Takes the same requested sample count as the colour buffer, since attachments whose counts
    // differ make the framebuffer incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_canvas);
    glBindFramebuffer(GL_FRAMEBUFFER, _canvas);
    if (shaderResolve)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, _canvasColor, 0);
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _canvasColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _canvasDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw Error("the screen framebuffer is incomplete (" + std::to_string(samples) + " samples)");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::BindCanvas() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _canvas);
    glViewport(0, 0, _width, _height);
}

// Draws one triangle with no vertex attributes, so the vertex shader has to make the positions
// itself. The tests switched off here stay off afterwards, and whoever draws next must set its own
// state.
void FrameTarget::DrawResolve(uint32_t framebuffer) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _resolver->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, _canvasColor);
    _resolver->Set("uCanvas", 0);
    glBindVertexArray(_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

void FrameTarget::Resolve() const {
    if (!_resolved) return;
    if (_shaderResolve) return DrawResolve(_resolved);
    glDisable(GL_SCISSOR_TEST);  // blits are scissored
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _canvas);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
    // Source and target rectangles are equal because a multisampled blit may not scale.
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void FrameTarget::BindWindowForPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    _passOnWindow = true;
}

void FrameTarget::Present() const {
    // A shader-resolved canvas without a resolved texture is averaged straight into the window;
    // otherwise the picture is copied there. When the cameras or a pass already drew into the
    // window, only the binding is left to do.
    if (_canvas && !_passOnWindow && _shaderResolve && !_resolved) {
        DrawResolve(0);
    } else if (_canvas && !_passOnWindow) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved ? _resolved : _canvas);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> FrameTarget::ReadResolved() const {
    if (!_made) return {};
    std::vector<uint8_t> out(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4);
    // Once a pass has drawn into the window, the finished picture is there, while the resolved
    // texture still holds the picture from before that pass.
    const uint32_t source = _passOnWindow ? 0 : _resolved;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    if (!source) glReadBuffer(GL_BACK);
    // Packs rows without padding, to match the width * height * 4 bytes reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

}  // namespace engine
