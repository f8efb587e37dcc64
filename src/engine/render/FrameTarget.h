#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GlProgram;

// Where the screen cameras draw. Three shapes, the cheapest that serves:
//   - the window's own framebuffer, when nothing is multisampled and no pass reads the picture back;
//   - a multisampled canvas resolved straight into the window, when no pass reads the picture back
//     and the GL allows a resolve between the two formats (desktop GL);
//   - a canvas (multisampled or not) and a plain colour texture it resolves into, which the
//     post-processing pass reads and draws from into the window (or which is copied there).
// On desktop GL a multisampled canvas is a texture that a small shader of ours resolves: a driver's own
// resolve may build its shaders anew in every process (a software rasteriser's first blit costs more
// than the rest of a first frame), where ours comes from the shader cache like the others.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the buffers when the size, the sample count or the shape changed; `samples` is clamped
    // to what the GPU offers. `picture`: a pass reads the resolved picture. `resolveToWindow`: the GL
    // resolves a multisampled canvas into the window's framebuffer whatever its format, and samples
    // multisampled textures (desktop GL).
    void Ensure(int width, int height, int samples, bool picture, bool resolveToWindow);
    void BindCanvas() const;
    // Resolves the canvas into the resolved texture (none without a picture).
    void Resolve() const;
    // The window's framebuffer for a pass that draws the resolved picture there itself: this frame's
    // Present then has nothing left to bring.
    void BindWindowForPass();
    // Brings the canvas's picture into the window's framebuffer, unless a pass already drew it there.
    void Present() const;
    // The screen picture, RGBA8 rows from the bottom up: the resolved one, or straight from the window's
    // framebuffer (then only until something else draws there).
    std::vector<uint8_t> ReadResolved() const;

    uint32_t resolvedTexture() const { return _resolvedColor; }
    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }
    // Whether the cameras draw straight into the window.
    bool direct() const { return _canvas == 0; }

private:
    void Free();
    // Averages the canvas's samples into `framebuffer`.
    void DrawResolve(uint32_t framebuffer) const;

    int _width = 0, _height = 0, _samples = -1;
    bool _picture = false, _made = false;
    bool _passOnWindow = false;  // this frame
    bool _shaderResolve = false;
    int _resolverSamples = 0;  // what the GL made, which may be more than was asked
    std::unique_ptr<GlProgram> _resolver;
    uint32_t _vao = 0;
    uint32_t _canvas = 0, _canvasColor = 0, _canvasDepth = 0;
    uint32_t _resolved = 0, _resolvedColor = 0;
};

}  // namespace engine
