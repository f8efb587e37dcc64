/*
 * Reads the window's back buffer into memory and writes it out as an opaque PNG. Capture hands the
 * bottom-up rows of ReadFramebuffer straight to WritePng, which checks the byte count, turns the
 * rows over and overrides alpha.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/core/Error.h"

namespace engine {

std::vector<uint8_t> Screenshot::ReadFramebuffer(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer holds the frame that is drawn but not yet presented.
    if (epoxy_is_desktop_gl()) glReadBuffer(GL_BACK);
    // Rows packed without padding, as the vector is sized.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    const size_t row = static_cast<size_t>(width) * 4;
    // The loops below index by width and height alone, so this check keeps them inside the vector.
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<size_t>(height))
        throw Error("screenshot '" + path + "': " + std::to_string(rgba.size()) + " bytes for " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels");
    // PNG rows run from the top; the window's alpha means nothing in a picture.
    std::vector<uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y) {
        // With a height of 3, output row 0 takes source row 2 and output row 2 takes source row 0.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        uint8_t* dst = flipped.data() + static_cast<size_t>(y) * row;
        for (size_t i = 0; i < row; i += 4) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)))
        throw Error("screenshot '" + path + "' could not be written");
}

void Screenshot::Capture(const std::string& path, int width, int height) {
    WritePng(path, width, height, ReadFramebuffer(width, height));
}

}  // namespace engine
