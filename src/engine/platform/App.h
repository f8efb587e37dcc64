#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"

struct SDL_Window;

namespace engine {

class GlRenderer;
class UiPainter;

struct AppOptions {
    bool headless = true;
    int width = 1280;
    int height = 720;
    std::string title = "Quillmoor";
    // Whether losing the focus or going to the background is noted (AppServices::NoteAway). Off where the
    // window's focus means nothing: a run of fixed frames (a screenshot), test windows side by side.
    bool noteAway = true;
    // Work that needs neither the window nor GL, such as building the first scene, done on a second thread
    // while the window, the GL context and the painter are made (a GL driver takes a while to start); the
    // App is made once both are done, and throws what either threw. Headless it simply runs first.
    std::function<void()> whileOpening;
};

// The program's shell: the window (or none), the GL context, the frame loop and the services.
//   in:  SDL events (windowed) or scripted input (headless), the registered scenes.
//   out: frames run on the scenes; rendering through the hooks below.
// Headless runs use a fixed frame time of 1/60 s, so a seed plays the same match frame for frame.
class App {
public:
    static constexpr float kHeadlessFrame = 1.0f / 60.0f;

    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    FrameLoop& loop() { return _loop; }
    bool headless() const { return _options.headless; }
    SDL_Window* window() const { return _window; }
    void* glContext() const { return _gl; }
    // The cameras' renderer; null headless.
    GlRenderer* renderer() const { return _renderer.get(); }
    // The UI painter of a windowed run; null headless.
    UiPainter* painter() const { return _painter.get(); }
    int width() const { return _width; }
    int height() const { return _height; }

    // Called after the frame's rendering, before the buffers swap (screenshots read the frame here).
    std::function<void()> afterRender;
    // Called for every SDL event before the input state sees it (the UI painter's back end).
    std::function<void(const void* sdlEvent)> onEvent;

    // Headless: runs presented frames of 1/60 s.
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    // Runs until quit (window closed or AppServices::Quit) or until `stop` says so after a frame.
    void Run(const std::function<bool()>& stop = {});
    // One presented frame with the given clock delta (FrameLoop::Present); windowed frames read events
    // and present. Returns the simulated frames it ran.
    int Frame(float seconds, const std::function<bool()>& stop = {});
    // What the App does with one SDL event besides handing it to the input state: quitting, the window's
    // size, and noting the focus lost or the app sent to the background (AppServices::NoteAway).
    void HandleEvent(const void* sdlEvent);

private:
    void Open();
    void OpenWindow();
    void Close();
    void PumpEvents();
    void ApplySwapInterval();
    void RefreshPointScale();

    AppOptions _options;
    FrameLoop _loop;
    SDL_Window* _window = nullptr;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<UiPainter> _painter;
    bool _sound = false;  // a device back end is installed
    int _swapInterval = -1;
    double _lastInput = 0.0;  // steady-clock seconds of the last input event
    void* _gl = nullptr;
    int _width;
    int _height;
};

}  // namespace engine
