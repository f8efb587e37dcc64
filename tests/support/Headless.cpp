/*
 * Drives an engine app, by default a headless one, from scripted input. The gesture methods only
 * queue input frames; ApplyNextInput, installed as the loop's input hook, applies one of them per
 * call. A queued gesture therefore has no effect until frames are run, by Flush or one of the Step
 * methods. The last applied pointer and button state carries over into frames that have no script.
 */
#include "support/Headless.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ResetEngine.h"
#include "engine/ui/RectTransform.h"

namespace support {

Headless::Headless(engine::vec2 screen) {
    engine::ResetEngine();
    engine::AppOptions options;
    options.headless = true;
    options.width = static_cast<int>(screen.x);
    options.height = static_cast<int>(screen.y);
    _app = std::make_unique<engine::App>(options);
    _app->loop().Reset();
    // The hook captures this, so the fixture must outlive any frame the loop runs.
    _app->loop().inputHook = [this] { ApplyNextInput(); };
}

// Resets nothing, because the given app already stands on the current engine state.
Headless::Headless(std::unique_ptr<engine::App> app) : _app(std::move(app)) {
    _app->loop().inputHook = [this] { ApplyNextInput(); };
}

Headless::~Headless() {
    // The body runs before the members are destroyed, so the scenes are reset while the app still
    // exists.
    engine::SceneManager::Reset();
    engine::Input::Reset();
}

engine::Scene& Headless::Build(const std::function<void(engine::Scene&)>& builder, const std::string& name) {
    engine::SceneManager::Register(name, builder);
    return Load(name);
}

engine::Scene& Headless::Load(const std::string& name) { return engine::SceneManager::LoadSceneImmediately(name); }

void Headless::Step(int frames) { _app->RunFrames(frames); }

void Headless::StepSeconds(float seconds) { _app->RunSeconds(seconds); }

bool Headless::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    // At 1/60 s a frame, 3 seconds allow about 180 steps. The predicate is asked before each step
    // and once after the last, so one that already holds costs no frame.
    const int frames = static_cast<int>(maxSeconds / engine::App::kHeadlessFrame);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void Headless::ApplyNextInput() {
    engine::Input::Frame frame;
    if (!_script.empty()) {
        frame = _script.front();
        _script.pop_front();
        // Only the position and the held button are remembered. Presses, releases, wheel and keys
        // last one frame, but after a Press the button stays held through idle frames until a
        // Release.
        _pointer = frame.mouse;
        _held = frame.button;
    } else {
        frame.mouse = _pointer;
        frame.button = _held;
    }
    engine::Input::Apply(frame);
}

void Headless::Press(engine::vec2 p) {
    engine::Input::Frame f;
    f.buttonDown = f.button = true;
    f.mouse = p;
    Queue(f);
}

void Headless::Hold(engine::vec2 p, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::Input::Frame f;
        f.button = true;
        f.mouse = p;
        Queue(f);
    }
}

void Headless::Release(engine::vec2 p) {
    engine::Input::Frame f;
    f.buttonUp = true;
    f.mouse = p;
    Queue(f);
}

// Takes two frames, as the press and the release are separate entries in the queue.
void Headless::Click(engine::vec2 p) {
    Press(p);
    Release(p);
}

engine::vec2 Headless::Middle(engine::GameObject& widget) {
    const engine::Rect r = engine::RectTransform::Of(widget)->GetScreenRect();
    // The y axis is flipped: on a screen 450 high, a centre at y 100 becomes pointer y 350.
    return {r.center().x, engine::Input::screenSize().y - r.center().y};
}

void Headless::ClickOn(engine::GameObject& widget) {
    Click(Middle(widget));
    Flush();
}

void Headless::Wheel(engine::vec2 p, float delta) {
    engine::Input::Frame f;
    f.mouse = p;
    f.wheel = delta;
    Queue(f);
}

void Headless::Touches(std::vector<engine::Touch> touches) {
    engine::Input::Frame f;
    f.mouse = _pointer;
    f.touches = std::move(touches);
    Queue(f);
}

void Headless::Key(int key) {
    engine::Input::Frame f;
    // Looks at the end of the queue first, so that a key queued after a Press keeps the button
    // down at that spot when its turn comes.
    f.mouse = _script.empty() ? _pointer : _script.back().mouse;
    f.button = _script.empty() ? _held : _script.back().button;
    f.keysDown = {key};
    Queue(f);
}

void Headless::Flush() {
    while (!_script.empty()) Step();
}

}  // namespace support
