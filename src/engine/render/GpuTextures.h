#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;

// The GL side of textures: images uploaded from their pixels, and render textures as framebuffers with
// a colour texture (and a depth buffer when asked). A render texture is drawn with from a copy of its
// picture made once a camera finished it (Show): a software rasteriser makes a draw that reads a
// texture it has rendered into wait for everything queued before it, the whole frame under the UI.
// Each texture's GL name, a render texture's copy, is kept in its nativeHandle, which the UI painter
// draws with (a RawImage of a camera's picture). Needs a current GL context.
class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // The texture's GL name: the copy of a render texture's picture (0 before the first Show), or an
    // image uploaded again whenever its revision changed. 0 for an image without pixels.
    uint32_t Handle(const std::shared_ptr<Texture>& texture);
    // Binds the render texture's framebuffer for drawing, (re)made at its current size; returns its name.
    uint32_t BindTarget(const std::shared_ptr<RenderTexture>& target);
    // Copies what was drawn into the render texture to the picture that Handle names.
    void Show(const std::shared_ptr<RenderTexture>& target);
    // The render texture's pixels, RGBA8 rows from the bottom up (empty before it was ever drawn to).
    std::vector<uint8_t> ReadPixels(const std::shared_ptr<RenderTexture>& target);
    // Frees the GL objects of textures that are gone.
    void Collect();

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        uint64_t revision = 0;
        int width = 0, height = 0;
        bool depth = false;
        uint32_t color = 0;
        uint32_t depthBuffer = 0;
        uint32_t framebuffer = 0;
        uint32_t shown = 0;  // a render texture's picture as drawn with
    };
    Entry& Find(const std::shared_ptr<Texture>& texture);
    static void Free(Entry& e);

    std::unordered_map<const Texture*, Entry> _entries;
};

}  // namespace engine
