#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/App.h"

namespace support {

// A fresh engine and a real window of that size for window tests (under Xvfb in CI, never a real
// speaker), or null with the reason when no window can be opened; the caller skips then.
std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why);

// Pictures a window test keeps for the docs when QUILLMOOR_SHOTS names a folder: its window then has the
// program's size, 1280 x 720, else the reference 800 x 450.
class Shots {
public:
    Shots();
    bool on() const { return !_folder.empty(); }
    std::unique_ptr<engine::App> OpenWindow(std::string& why) const;
    // Writes the frame's RGBA pixels (rows from the bottom up) as `name` in the folder, when it is on.
    void Keep(const std::string& name, const engine::App& app, const std::vector<uint8_t>& pixels) const;

private:
    std::string _folder;
};

struct Rgb {
    float r, g, b;
};

// The pixel of a frame read back from `app` (RGBA rows from the bottom up) at fractions of its width and
// height, from the top-left.
Rgb PixelAt(const engine::App& app, const std::vector<uint8_t>& pixels, float fx, float fy);

// How many pixels of a fractional rectangle of the frame pass the test, sampling every other pixel.
template <class Test>
int CountPixels(const engine::App& app, const std::vector<uint8_t>& pixels, float x0, float y0, float x1, float y1,
                Test test) {
    int n = 0;
    for (float y = y0; y < y1; y += 2.0f / app.height())
        for (float x = x0; x < x1; x += 2.0f / app.width()) n += test(PixelAt(app, pixels, x, y)) ? 1 : 0;
    return n;
}

}  // namespace support
