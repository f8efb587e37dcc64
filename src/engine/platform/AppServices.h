#pragma once
#include <atomic>
#include <string>

namespace engine {

enum class RuntimePlatform { Desktop, Android };

// Services the game asks of the application: platform, quality, pacing, quitting, the browser.
class AppServices {
public:
    static RuntimePlatform platform() { return _platform; }
    static bool isAndroid() { return _platform == RuntimePlatform::Android; }
    static void SetPlatform(RuntimePlatform p) { _platform = p; }

    static int qualityLevel() { return _quality; }
    static void SetQualityLevel(int level) { _quality = level; }
    static int vSyncCount() { return _vSync; }
    static void SetVSyncCount(int count) { _vSync = count; }
    static int targetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // The window: whether it fills the screen with the focus (the App reports it each frame), and a
    // request to fill the screen or not, which the App carries out on its next frame.
    static bool focusedFullscreen() { return _focusedFullscreen; }
    static void SetFocusedFullscreen(bool on) { _focusedFullscreen = on; }
    static bool fullscreen() { return _fullscreen; }
    static void SetFullscreen(bool on) { _fullscreen = on; }

    // How often the window has lost the focus or the app gone to the background; the game decides what
    // that means (a match pauses).
    static int timesAway() { return _timesAway; }
    static void NoteAway() { ++_timesAway; }

    static void Quit() { _quitRequested = true; }
    static bool quitRequested() { return _quitRequested; }

    // Opens the address in the platform's browser; only http(s) addresses are handed on.
    static bool OpenURL(const std::string& address);
    static const std::string& lastOpenedURL() { return _lastURL; }

    // The headless back end opens nothing, it only remembers.
    static void SetHeadless(bool headless) { _headless = headless; }
    static bool headless() { return _headless; }

    // Nobody watches this run (a headless match played for its report): work whose only result is what
    // the screen shows (figure poses, overlays placed over the board, pointer handling) is skipped.
    static void SetUnwatched(bool unwatched) { _unwatched = unwatched; }
    static bool unwatched() { return _unwatched; }

    static void Reset();

private:
    static inline RuntimePlatform _platform = RuntimePlatform::Desktop;
    // A first scene built while the window opens may set these as the window reads them.
    static inline std::atomic<int> _quality = 2;
    static inline std::atomic<int> _vSync = 1;
    static inline std::atomic<int> _targetFrameRate = 60;
    static inline bool _quitRequested = false;
    static inline bool _focusedFullscreen = false;
    static inline bool _fullscreen = false;
    static inline bool _headless = true;
    static inline bool _unwatched = false;
    static inline int _timesAway = 0;
    static inline std::string _lastURL;
};

}  // namespace engine
