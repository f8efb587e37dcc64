#pragma once
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android };

// Services the game asks of the application: platform, quality, pacing, quitting, the browser.
class AppServices {
public:
    static RuntimePlatform platform() { return s_platform; }
    static bool isAndroid() { return s_platform == RuntimePlatform::Android; }
    static void SetPlatform(RuntimePlatform p) { s_platform = p; }

    static int GetQualityLevel() { return s_quality; }
    static void SetQualityLevel(int level) { s_quality = level; }
    static int vSyncCount() { return s_vSync; }
    static void SetVSyncCount(int count) { s_vSync = count; }
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    // The window: whether it fills the screen with the focus (the App reports it each frame), and a
    // request to fill the screen or not, which the App carries out on its next frame.
    static bool focusedFullscreen() { return s_focusedFullscreen; }
    static void SetFocusedFullscreen(bool on) { s_focusedFullscreen = on; }
    static bool fullscreen() { return s_fullscreen; }
    static void SetFullscreen(bool on) { s_fullscreen = on; }

    static void Quit() { s_quitRequested = true; }
    static bool quitRequested() { return s_quitRequested; }

    // Opens the address in the platform's browser; only http(s) addresses are handed on.
    static bool OpenURL(const std::string& address);
    static const std::string& lastOpenedURL() { return s_lastURL; }

    // The headless back end opens nothing, it only remembers.
    static void SetHeadless(bool headless) { s_headless = headless; }
    static bool headless() { return s_headless; }

    static void Reset();

private:
    static inline RuntimePlatform s_platform = RuntimePlatform::Desktop;
    static inline int s_quality = 2;
    static inline int s_vSync = 1;
    static inline int s_targetFrameRate = 60;
    static inline bool s_quitRequested = false;
    static inline bool s_focusedFullscreen = false;
    static inline bool s_fullscreen = false;
    static inline bool s_headless = true;
    static inline std::string s_lastURL;
};

}  // namespace engine
