#include "support/Window.h"

#include <cstdlib>
#include <exception>

#include "engine/platform/ResetEngine.h"

namespace support {

std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::ResetEngine();
    if (!std::getenv("DISPLAY")) {
        why = "no display";
        return nullptr;
    }
    engine::AppOptions options;
    options.headless = false;
    options.width = width;
    options.height = height;
    try {
        auto app = std::make_unique<engine::App>(options);
        app->loop().Reset();
        return app;
    } catch (const std::exception& e) {
        why = std::string("no window: ") + e.what();
        return nullptr;
    }
}

}  // namespace support
