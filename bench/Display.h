#pragma once
#include <SDL.h>

#include <string>

namespace bench {

// Whether a window can really be shown: SDL falls back to drawing nowhere when it finds no display, and
// the game refuses to open a window there.
inline bool HasDisplay(std::string& why) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Quit();
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        why = "DISPLAY is not set";
        return false;
    }
    return true;
}

}  // namespace bench
