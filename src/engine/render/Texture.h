#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An image: RGBA8 pixels, rows from the bottom up, or no pixels when the GPU fills it (render textures).
// Shared through std::shared_ptr; the GL back end keeps its texture name in nativeHandle.
class Texture {
public:
    enum class Filter { Point, Bilinear };

    Texture() = default;
    Texture(int w, int h, std::string n = {}) : name(std::move(n)), width(w), height(h) {}
    virtual ~Texture() = default;

    std::string name;
    int width = 0;
    int height = 0;
    Filter filter = Filter::Bilinear;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, or empty
    uint32_t nativeHandle = 0;

    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    // Bumped when the pixels change so that the GPU copy follows.
    uint64_t revision() const { return _revision; }
    void MarkChanged() { ++_revision; }

private:
    uint64_t _revision = 1;
};

}  // namespace engine
