#include "engine/platform/AppServices.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool AppServices::OpenURL(const std::string& address) {
    // A browser is only ever asked for web pages, never a local file or another scheme.
    if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0) {
        Log::Warn("refusing to open " + address);
        return false;
    }
    s_lastURL = address;
    if (s_headless) return true;
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warn(std::string("could not open ") + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void AppServices::Reset() {
    s_platform = RuntimePlatform::Desktop;
    s_quality = 2;
    s_vSync = 1;
    s_targetFrameRate = 60;
    s_quitRequested = false;
    s_focusedFullscreen = false;
    s_fullscreen = false;
    s_headless = true;
    s_lastURL.clear();
}

}  // namespace engine
