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
    _lastURL = address;
    if (_headless) return true;
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warn(std::string("could not open ") + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void AppServices::Reset() {
    _platform = RuntimePlatform::Desktop;
    _quality = 2;
    _vSync = 1;
    _targetFrameRate = 60;
    _quitRequested = false;
    _focusedFullscreen = false;
    _fullscreen = false;
    _headless = true;
    _unwatched = false;
    _timesAway = 0;
    _lastURL.clear();
}

}  // namespace engine
