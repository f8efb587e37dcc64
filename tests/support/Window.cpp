#include "support/Window.h"

#include <cstdlib>
#include <exception>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"

namespace support {

void ResetEngine() {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Random::InitState(1);
    engine::CosmeticRandom::InitState(1);
    engine::Input::Reset();
    engine::AppServices::Reset();
}

std::unique_ptr<engine::App> OpenWindow(int width, int height, std::string& why) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ResetEngine();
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
