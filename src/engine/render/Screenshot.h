#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The window's picture as a PNG file.
class Screenshot {
public:
    // The window's framebuffer (the frame about to be presented) as RGBA8, rows from the bottom up.
    // Needs a current GL context.
    static std::vector<uint8_t> ReadFramebuffer(int width, int height);
    // Writes RGBA8 pixels given bottom row first as a PNG (top row first, opaque); throws
    // engine::Error naming the file when it cannot be written.
    static void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Both of the above.
    static void Capture(const std::string& path, int width, int height);
};

}  // namespace engine
