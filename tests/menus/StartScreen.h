#pragma once
// The start screen as the player meets it: the real scene from the real data, driven by scripted mouse,
// touch and key input, with a fresh preference store per test.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "menus/GameMangerStart.h"
#include "menus/StartMainCanvas.h"
#include "menus/StartMenuInput.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Headless.h"

namespace start_test {

class StartScreen : public ::testing::Test {
protected:
    // Loads the start screen and lets its first frames run, as a player who has done the tutorial meets it
    // (for a new player its panels lie over the menu).
    void Enter() {
        Global::StaticInformation::SetIsTutorialFinished(true);
        h.Load("Start");
        h.Step(2);
        canvas = h.FindOfType<Start::StartMainCanvas>();
        keys = h.FindOfType<Start::StartMenuInput>();
        gm = h.FindOfType<Start::GameMangerStart>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(gm, nullptr);
    }

    // The mouse presses and releases on a widget; a finger taps it.
    void Click(const std::string& name) {
        engine::GameObject* widget = h.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        h.ClickOn(*widget);
        h.Step();
    }
    void Tap(const std::string& name) {
        engine::GameObject* widget = h.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        const engine::vec2 p = support::Headless::Middle(*widget);
        h.Touches({{0, engine::TouchPhase::Began, p, engine::vec2(0.0f)}});
        h.Touches({{0, engine::TouchPhase::Ended, p, engine::vec2(0.0f)}});
        h.Flush();
        h.Step();
    }
    void Press(const std::string& name, bool touch) { touch ? Tap(name) : Click(name); }
    void PressKey(int key, int held = SDLK_UNKNOWN) {
        engine::Input::Frame f;
        f.mouse = engine::vec2(-10.0f);  // off the widgets
        f.keysDown = {key};
        if (held != SDLK_UNKNOWN) f.keys = {held};
        h.Queue(f);
        h.Flush();
        h.Step();
    }
    bool Shown(const std::string& name) {
        engine::GameObject* object = h.Find(name);
        return object && object->activeInHierarchy();
    }

    support::Headless h;
    support::GameData data{"start"};
    Start::StartMainCanvas* canvas = nullptr;
    Start::StartMenuInput* keys = nullptr;
    Start::GameMangerStart* gm = nullptr;
};

}  // namespace start_test
