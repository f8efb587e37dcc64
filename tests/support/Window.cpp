/*
 * Opens real engine windows for tests, and stores or samples the pixels read back from them. Shots
 * reads its folder from the environment once, when it is built, and that one value decides both
 * the window size and whether Keep writes, so kept pictures come from the larger window.
 */
#include "support/Window.h"

#include <cstdlib>
#include <exception>

#include <filesystem>

#include "engine/platform/ResetEngine.h"
#include "engine/render/Screenshot.h"

namespace support {

std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::ResetEngine();
    // Checked before an app is built, so a machine without a display gets a plain reason. The
    // reason is written only on failure.
    if (!std::getenv("DISPLAY")) {
        why = "no display";
        return nullptr;
    }
    engine::AppOptions options;
    options.headless = false;
    options.width = width;
    options.height = height;
    // Tests run side by side on one display, taking the focus from each other.
    options.noteAway = false;
    try {
        auto app = std::make_unique<engine::App>(options);
        app->loop().Reset();
        return app;
    } catch (const std::exception& e) {
        why = std::string("no window: ") + e.what();
        return nullptr;
    }
}

Shots::Shots() {
    const char* folder = std::getenv("QUILLMOOR_SHOTS");
    // getenv gives null for an unset variable, and a string must not be built from null; an empty
    // folder stands for off.
    _folder = folder ? folder : "";
}

std::unique_ptr<engine::App> Shots::OpenWindow(std::string& why) const {
    return on() ? support::OpenWindow(1280, 720, why) : support::OpenWindow(800, 450, why);
}

void Shots::Keep(const std::string& name, const engine::App& app, const std::vector<uint8_t>& pixels) const {
    if (on())
        engine::Screenshot::WritePng((std::filesystem::path(_folder) / name).string(), app.width(), app.height(),
                                     pixels);
}

Rgb PixelAt(const engine::App& app, const std::vector<uint8_t>& pixels, float fx, float fy) {
    const int w = app.width(), h = app.height();
    // Scaling by the size less one keeps a fraction of 1 inside the frame: at a width of 800, 1.0
    // gives column 799 and 0.5 gives 399. Fractions must lie between 0 and 1, as no bounds are
    // checked.
    const int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (h - 1));
    // y counts from the top but the rows are stored from the bottom, so in a frame 450 high y 0
    // reads row 449. Each pixel takes four bytes.
    const size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
}

}  // namespace support
