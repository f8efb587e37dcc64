#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// The screen cameras' canvas: a multisampled colour and depth framebuffer the size of the screen,
// and a plain colour texture it resolves into (read by the post-processing pass, then copied to the
// window). With 0 samples the canvas is a plain framebuffer and the resolve a copy.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)makes the buffers when the size or the sample count changed; `samples` is clamped to what the
    // GPU offers.
    void Ensure(int width, int height, int samples);
    void BindCanvas() const;
    // Resolves the canvas into the resolved texture.
    void Resolve() const;
    // Copies the resolved picture to a framebuffer of the same size (0: the window's).
    void PresentTo(uint32_t framebuffer) const;
    // The resolved picture, RGBA8 rows from the bottom up.
    std::vector<uint8_t> ReadResolved() const;

    uint32_t resolvedTexture() const { return _resolvedColor; }
    int width() const { return _width; }
    int height() const { return _height; }
    int samples() const { return _samples; }

private:
    void Free();

    int _width = 0, _height = 0, _samples = -1;
    uint32_t _canvas = 0, _canvasColor = 0, _canvasDepth = 0;
    uint32_t _resolved = 0, _resolvedColor = 0;
};

}  // namespace engine
