#include "engine/platform/App.h"

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/FrameCap.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UiPainter.h"

namespace engine {

App::App(AppOptions options) : _options(std::move(options)), _width(_options.width), _height(_options.height) {
    AppServices::SetHeadless(_options.headless);
    Input::SetScreenSize(vec2(static_cast<float>(_width), static_cast<float>(_height)));
    if (_options.headless) {
        _loop.inputHook = [] {};
        try {
            if (_options.whileOpening) _options.whileOpening();
        } catch (...) {
            Close();
            throw;
        }
        return;
    }
    Open();
}

void App::Open() {
#if defined(__GLIBC__)
    // A software GL frees its working memory at the end of every frame; the C library would hand the
    // top of the heap back each time and fault it in again page by page on the next frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw Error(std::string("no display to open the window on (") + SDL_GetError() +
                    "); --headless plays without one");
    // SDL falls back to drawing nowhere when it finds no display; a game nobody can see is no use.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw Error("no display to open the window on (DISPLAY is not set); --headless plays without one");
    }
    // Waited for however the opening ends; what it threw comes out after the window's own faults.
    std::future<void> meanwhile;
    try {
        // Before the work meanwhile starts: the sources it makes play through the device from the first.
        // Without a device the silent back end stays: the sources keep the same state either way.
        if (auto sound = MixerAudioBackend::Open()) {
            AudioBackend::Install(std::move(sound));
            _sound = true;
        }
        if (_options.whileOpening) meanwhile = std::async(std::launch::async, _options.whileOpening);
        OpenWindow();
        if (meanwhile.valid()) meanwhile.get();
    } catch (...) {
        if (meanwhile.valid()) meanwhile.wait();
        Close();
        throw;
    }
    // The work meanwhile saw the size asked for; a high-density screen draws more pixels than that.
    SDL_GL_GetDrawableSize(_window, &_width, &_height);
    Input::SetScreenSize(vec2(static_cast<float>(_width), static_cast<float>(_height)));
}

void App::OpenWindow() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _width, _height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) throw Error(std::string("no window: ") + SDL_GetError());
    _gl = SDL_GL_CreateContext(_window);
    if (!_gl) throw Error(std::string("no OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _gl);
    ApplySwapInterval();
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    _loop.inputHook = [this] { PumpEvents(); };
    // Every camera's picture, then the UI over it.
    _renderer = std::make_unique<GlRenderer>();
    _loop.renderHook = [this] { _renderer->Render(_width, _height); };
    // The UI over the cameras' picture, after the overlay pass has queued its drawing.
    _painter = std::make_unique<UiPainter>();
    _loop.overlayHook = [this] { _painter->Paint(GUI::drawList()); };
    _painter->textureHandle = [this](const std::shared_ptr<Texture>& t) { return _renderer->textures().Handle(t); };
}

App::~App() { Close(); }

void App::Close() {
    // Scenes go before the services their components use (audio, GL).
    SceneManager::UnloadAll();
    if (_sound) AudioBackend::Install(nullptr);
    _sound = false;
    _painter.reset();
    _renderer.reset();
    if (_gl) SDL_GL_DeleteContext(_gl);
    _gl = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (!_options.headless) SDL_Quit();
}

void App::PumpEvents() {
    Input::BeginFrame();
    const bool wanted = AppServices::fullscreen();
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (wanted != full) SDL_SetWindowFullscreen(_window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    const Uint32 flags = SDL_GetWindowFlags(_window);
    AppServices::SetFocusedFullscreen((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0 &&
                                      (flags & SDL_WINDOW_INPUT_FOCUS) != 0);
    RefreshPointScale();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (onEvent) onEvent(&e);
        HandleEvent(&e);
        Input::HandleEvent(e);
    }
}

void App::HandleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT:
            AppServices::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            if (_options.noteAway) AppServices::NoteAway();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _options.noteAway) AppServices::NoteAway();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && _window) {
                SDL_GL_GetDrawableSize(_window, &_width, &_height);
                Input::SetScreenSize(vec2(static_cast<float>(_width), static_cast<float>(_height)));
                RefreshPointScale();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            _lastInput = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            break;
        default:
            break;
    }
}

void App::ApplySwapInterval() {
    _swapInterval = AppServices::vSyncCount() > 0 ? 1 : 0;
    SDL_GL_SetSwapInterval(_swapInterval);
}

void App::RefreshPointScale() {
    // Mouse events come in window points; a high-DPI window draws more pixels than that.
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (w > 0 && h > 0)
        Input::SetPointScale(vec2(static_cast<float>(_width) / static_cast<float>(w),
                                  static_cast<float>(_height) / static_cast<float>(h)));
}

int App::Frame(float seconds, const std::function<bool()>& stop) {
    const int simulated = _loop.Present(seconds, stop);
    if (_options.headless) return simulated;
    if (afterRender) afterRender();
    // The quality setting may have turned vertical sync on or off during the frame.
    if ((AppServices::vSyncCount() > 0 ? 1 : 0) != _swapInterval) ApplySwapInterval();
    SDL_GL_SwapWindow(_window);
    return simulated;
}

void App::RunFrames(int frames) {
    for (int i = 0; i < frames && !AppServices::quitRequested(); ++i) Frame(kHeadlessFrame);
}

void App::RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / kHeadlessFrame + 0.5f)); }

void App::Run(const std::function<bool()>& stop) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!AppServices::quitRequested()) {
        if (_options.headless) {
            Frame(kHeadlessFrame);
        } else {
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            Frame(dt);
            // Pace to the target frame rate when vertical sync does not, and to a resting screen's own.
            const int fps = AppServices::targetFrameRate();
            double budget = fps > 0 && AppServices::vSyncCount() == 0 ? 1.0 / fps : 0.0;
            if (const Scene* active = SceneManager::GetActiveScene()) {
                const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
                budget = std::max(budget, FrameCap::Interval(active->idleFrameRate, nowSeconds - _lastInput));
            }
            const auto spent = Clock::now() - now;
            if (spent < std::chrono::duration<double>(budget))
                std::this_thread::sleep_for(std::chrono::duration<double>(budget) - spent);
        }
        if (stop && stop()) break;
    }
}

}  // namespace engine
