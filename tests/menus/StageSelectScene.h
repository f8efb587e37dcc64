#pragma once
// The map selection as the player meets it: the real scene from the real data, driven by scripted mouse,
// touch and key input, with a fresh preference store per test.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "menus/MapSelectManager.h"
#include "menus/PlayButton.h"
#include "menus/UiMode1.h"
#include "menus/UiMode2.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/GameData.h"
#include "support/Headless.h"

namespace stageselect_test {

class StageSelectScene : public ::testing::Test {
protected:
    // Loads the scene and lets its first frame run, as a player who has done the tutorial meets it (while
    // the tutorial runs, its panels take the scene's swipes and keys).
    void Enter() {
        Global::StaticInformation::SetIsTutorialFinished(true);
        h.Load("StageSelect");
        h.Step(2);
        manager = h.FindOfType<MapSelect::MapSelectManager>();
        uiMode1 = h.FindOfType<MapSelect::UiMode1>();
        uiMode2 = h.FindOfType<MapSelect::UiMode2>();
        ASSERT_NE(manager, nullptr);
    }

    // The centre of a widget in screen pixels (origin at the bottom-left).
    engine::vec2 CentreOf(const std::string& name) {
        engine::GameObject* object = h.Find(name);
        EXPECT_NE(object, nullptr) << name;
        if (!object) return engine::vec2(-1.0f);
        const engine::Rect r = engine::RectTransform::Of(*object)->GetScreenRect();
        return {r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2)};
    }
    // Where the 3D play button shows on screen.
    engine::vec2 PlayButtonOnScreen() {
        auto* button = h.FindOfType<MapSelect::PlayButton>();
        const engine::vec3 top = button->transform().TransformPoint(engine::vec3(0.0f, 0.5f, 0.0f));
        const engine::vec3 p = engine::Camera::main()->WorldToScreenPoint(top);
        return {p.x, p.y};
    }

    // The mouse: press and release on a widget, then one more frame.
    void Click(const std::string& name) { ClickAt(CentreOf(name)); }
    void ClickAt(engine::vec2 p) {
        h.Click(p);
        h.Flush();
        h.Step();
    }
    // A finger: down and up again at the same spot.
    void Tap(const std::string& name) { TapAt(CentreOf(name)); }
    void TapAt(engine::vec2 p) {
        h.Touches({{0, engine::TouchPhase::Began, p, engine::vec2(0.0f)}});
        h.Touches({{0, engine::TouchPhase::Ended, p, engine::vec2(0.0f)}});
        h.Flush();
        h.Step();
    }
    // One finger across the screen by `dx`, `dy` pixels in `steps` moves.
    void Swipe(float dx, float dy = 0.0f, int steps = 4) {
        const engine::vec2 from(400.0f, 225.0f), by(dx, dy);
        h.Touches({{0, engine::TouchPhase::Began, from, engine::vec2(0.0f)}});
        for (int k = 1; k <= steps; ++k)
            h.Touches({{0, engine::TouchPhase::Moved, from + by * (static_cast<float>(k) / steps),
                        by / static_cast<float>(steps)}});
        h.Touches({{0, engine::TouchPhase::Ended, from + by, engine::vec2(0.0f)}});
        h.Flush();
        h.Step();
    }
    void PressKey(int key) {
        h.Key(key);
        h.Flush();
        h.Step();
    }
    // Runs until the stage takes input again (its animation has ended) and the map has settled.
    void Settle() {
        ASSERT_TRUE(h.StepUntil([this] { return uiMode2->IsInputEnabled(); }, 3.0f));
        h.StepSeconds(1.1f);
    }
    // Runs until a carousel move has ended.
    void AfterMove() {
        ASSERT_TRUE(h.StepUntil([this] { return !uiMode1->IsMoving(); }, 2.0f));
    }

    support::Headless h;
    support::GameData data{"stage"};
    MapSelect::MapSelectManager* manager = nullptr;
    MapSelect::UiMode1* uiMode1 = nullptr;
    MapSelect::UiMode2* uiMode2 = nullptr;
};

}  // namespace stageselect_test
