#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"

namespace support {

// The headless fixture: a fresh engine (scenes, clocks, chance, input) per test, frames of 1/60 s,
// and scripted input that each frame's input step applies.
class Headless {
public:
    explicit Headless(engine::vec2 screen = engine::vec2(800.0f, 450.0f));
    // Drives a given app (a real window, support::OpenWindow) by the same script instead of its events.
    explicit Headless(std::unique_ptr<engine::App> app);
    ~Headless();

    engine::App& app() { return *_app; }
    engine::Scene& scene() { return *engine::SceneManager::GetActiveScene(); }

    // Registers (or replaces) a scene builder and loads it now.
    engine::Scene& Build(const std::function<void(engine::Scene&)>& builder, const std::string& name = "Test");
    engine::Scene& Load(const std::string& name);

    void Step(int frames = 1);
    void StepSeconds(float seconds);
    // Steps until the predicate holds or the time runs out; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);

    // Scripted input: each queued frame is applied by one frame's input step; idle frames keep the
    // pointer where it was with no buttons and no wheel.
    void Queue(const engine::Input::Frame& frame) { _script.push_back(frame); }
    void Press(engine::vec2 pixel);
    void Hold(engine::vec2 pixel, int frames = 1);
    void Release(engine::vec2 pixel);
    void Click(engine::vec2 pixel);
    // The middle of a widget in pointer pixels (origin at the bottom-left).
    static engine::vec2 Middle(engine::GameObject& widget);
    // Clicks the middle of a widget and runs the frames that carry the click.
    void ClickOn(engine::GameObject& widget);
    void Wheel(engine::vec2 pixel, float delta);
    void Touches(std::vector<engine::Touch> touches);
    // A key pressed in one frame (an SDL key code), the pointer staying where it is.
    void Key(int sdlKeycode);
    // Runs the queued frames.
    void Flush();

    engine::GameObject* Find(const std::string& name) { return scene().Find(name); }
    template <class T>
    T* FindOfType() {
        return scene().FindObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> FindAllOfType() {
        return scene().FindObjectsOfType<T>();
    }

private:
    void ApplyNextInput();

    std::unique_ptr<engine::App> _app;
    std::deque<engine::Input::Frame> _script;
    engine::vec2 _pointer{0.0f};
    bool _held = false;
};

}  // namespace support
