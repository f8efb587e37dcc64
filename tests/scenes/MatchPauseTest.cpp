/*
 * Drives a match's pause and speed by key, mouse, finger and window event, and reads the outcome
 * from SimulationPace, the buttons' words, the game clock and the pieces' places. The fixture
 * loads Map0 into a headless engine for each test. Keys and touches are queued and take effect
 * with a flush, while window events go straight to the app and are followed by a step.
 * SimulationPace is shared by the whole program, so it has to be put back after each test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SimulationPace.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "hud/PauseControl.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/PrefsFixture.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

using engine::SimulationPace;

// A match as the player gets it, its HUD's pause and speed buttons beside the settings button.
class MatchPauseTest : public progress_test::PrefsFixture {
protected:
    // The preferences are set up before the engine, and the scenes registered before one is loaded
    // by name. The two steps let the match get going before a test touches it.
    void SetUp() override {
        PrefsFixture::SetUp();
        _headless = std::make_unique<support::Headless>();
        scenes::RegisterScenes();
        h().Load("Map0");
        h().Step(2);
    }
    // The engine goes first, then the pace is put back: a test that ends paused or at another
    // speed would otherwise hand that on to the next.
    void TearDown() override {
        _headless.reset();
        SimulationPace::Reset();
        PrefsFixture::TearDown();
    }

    support::Headless& h() { return *_headless; }
    PlayScene::PauseControl& Control() { return *h().FindOfType<PlayScene::PauseControl>(); }
    engine::GameObject& Widget(const char* name) { return *h().Find(name); }
    // The words on a button are in the first Text found on it or below it.
    std::string Words(const char* button) { return Widget(button).GetComponentInChildren<engine::Text>()->text; }

    // A tap of one finger on the widget's middle.
    void Tap(engine::GameObject& widget) {
        const engine::vec2 at = support::Headless::Middle(widget);
        h().Touches({{1, engine::TouchPhase::Began, at, engine::vec2(0.0f)}});
        h().Touches({{1, engine::TouchPhase::Ended, at, engine::vec2(0.0f)}});
        h().Flush();
    }

    // Every piece's place, in the groups' order.
    std::vector<engine::vec3> Places() {
        // Pieces that come out later lengthen this list, so two equal lists mean that none moved
        // and none was added.
        std::vector<engine::vec3> out;
        for (auto* group : h().FindOfType<PlayScene::GameManager>()->allianceGroups)
            for (auto* piece : group->GetAllPieces()) out.push_back(piece->transform().position());
        return out;
    }

    // The event starts zeroed and skips SDL's own queue. `windowEvent` has a meaning only with
    // SDL_WINDOWEVENT, so the SDL_APP_ types leave it at 0.
    void SendWindowEvent(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        h().app().HandleEvent(&e);
    }

    std::unique_ptr<support::Headless> _headless;
};

TEST_F(MatchPauseTest, TheKeyAndTheButtonByMouseOrTouchPauseAndResume) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"P",
         [&] {
             h().Key(SDLK_p);
             h().Flush();
         }},
        {"mouse", [&] { h().ClickOn(Widget("PauseButton")); }},
        {"touch", [&] { Tap(Widget("PauseButton")); }},
    };
    // One match serves all three ways. Each toggles twice, to pause and then to resume, and so
    // leaves the match running for the next.
    for (const auto& [way, toggle] : ways) {
        SCOPED_TRACE(way);
        // Pieces come out in the first seconds: there is something to stop.
        h().StepSeconds(3.0f);
        toggle();
        ASSERT_TRUE(SimulationPace::paused());
        // The button names what a press would do, not the present state: Play while paused, Pause
        // while running.
        EXPECT_EQ(Words("PauseButton"), "Play");
        // Taken after the pause and compared exactly below: the clock and the pieces must stand
        // still, not just slow down.
        const double time = engine::Time::timeAsDouble();
        const auto places = Places();
        EXPECT_FALSE(places.empty());
        h().StepSeconds(2.0f);
        EXPECT_EQ(engine::Time::timeAsDouble(), time);
        EXPECT_EQ(Places(), places);

        toggle();
        EXPECT_FALSE(SimulationPace::paused());
        EXPECT_EQ(Words("PauseButton"), "Pause");
        h().StepSeconds(1.0f);
        EXPECT_GT(engine::Time::timeAsDouble(), time);
    }
}

TEST_F(MatchPauseTest, TheSpeedButtonAndTheKeysStepThroughTheSpeeds) {
    EXPECT_EQ(Words("SpeedButton"), "\u00d71");
    const std::vector<std::pair<float, const char*>> cycle = {
        {2.0f, "\u00d72"}, {4.0f, "\u00d74"}, {0.5f, "\u00d70.5"}, {1.0f, "\u00d71"}};
    // Starts from 1, goes up to 4, wraps round to 0.5 and ends at 1 again.
    for (const auto& [speed, words] : cycle) {
        h().ClickOn(Widget("SpeedButton"));
        EXPECT_EQ(SimulationPace::speed(), speed);
        EXPECT_EQ(Words("SpeedButton"), words);
    }
    // Besides checking the finger, this leaves the speed at 2, where the table of keys below
    // starts.
    Tap(Widget("SpeedButton"));
    EXPECT_EQ(SimulationPace::speed(), 2.0f);

    // + and - stop at either end.
    const std::vector<std::pair<int, float>> keys = {{SDLK_EQUALS, 4.0f},   {SDLK_EQUALS, 4.0f}, {SDLK_MINUS, 2.0f},
                                                     {SDLK_KP_MINUS, 1.0f}, {SDLK_MINUS, 0.5f},  {SDLK_MINUS, 0.5f},
                                                     {SDLK_KP_PLUS, 1.0f}};
    // Each row goes on from the speed of the row before: 2 up to 4, held at 4, down through 2 and
    // 1 to 0.5, held there, then up to 1.
    for (const auto& [key, speed] : keys) {
        h().Key(key);
        h().Flush();
        EXPECT_EQ(SimulationPace::speed(), speed) << SDL_GetKeyName(key);
    }
}

TEST_F(MatchPauseTest, LeavingTheWindowPausesAndComingBackDoesNotResume) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
    };
    const std::vector<Case> away = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
        {"going to the background", SDL_APP_WILLENTERBACKGROUND, 0},
        {"in the background", SDL_APP_DIDENTERBACKGROUND, 0},
    };
    for (const Case& c : away) {
        SCOPED_TRACE(c.name);
        // The case before leaves the match paused, and without this the next would pass whatever
        // its event did.
        Control().Resume();
        h().Step();
        SendWindowEvent(c.type, c.windowEvent);
        h().Step();
        EXPECT_TRUE(SimulationPace::paused());
        // Both signs of coming back are sent, whichever way the player left, and the 30 steps
        // after them give a late resume time to show.
        SendWindowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        SendWindowEvent(SDL_APP_DIDENTERFOREGROUND);
        h().Step(30);
        EXPECT_TRUE(SimulationPace::paused());
    }

    // The player may have it play on: the settings' switch, stored.
    h().ClickOn(Widget("SettingsButton"));
    h().ClickOn(*h().Find("AwayToggle"));
    h().Key(SDLK_ESCAPE);
    h().Flush();
    EXPECT_FALSE(Global::StaticInformation::PauseWhenAway());
    // The -1 is what GetInt gives when nothing is stored, which tells a missing entry from a
    // stored 0, the switch turned off.
    EXPECT_EQ(OnDisk().GetInt(Global::PlayerPrefsManager::PauseWhenAway, -1), -1) << "written with the next save";
    Global::PlayerPrefsManager::Save();
    EXPECT_EQ(OnDisk().GetInt(Global::PlayerPrefsManager::PauseWhenAway, -1), 0);
    // The match was left paused by the loop above, so it must run again before the lost focus can
    // show that it no longer pauses.
    Control().Resume();
    SendWindowEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    h().Step(2);
    EXPECT_FALSE(SimulationPace::paused());
}

TEST_F(MatchPauseTest, TheSettingsWindowPausesWhileOpenAndClosingKeepsAPauseThatWasThere) {
    struct Case {
        const char* name;
        bool pausedBefore;
    };
    for (const Case& c : {Case{"running", false}, Case{"paused", true}}) {
        SCOPED_TRACE(c.name);
        // Only the second case pauses by hand; closing the window must then give back the state
        // from before it opened, whichever that was.
        if (c.pausedBefore) Control().Pause();
        h().ClickOn(Widget("SettingsButton"));
        ASSERT_TRUE(Control().settingsWindow->activeInHierarchy());
        EXPECT_TRUE(SimulationPace::paused());
        // The window's own controls still answer while the match stands.
        h().Key(SDLK_ESCAPE);
        h().Flush();
        ASSERT_FALSE(Control().settingsWindow->activeInHierarchy());
        h().Step();
        EXPECT_EQ(SimulationPace::paused(), c.pausedBefore);
        Control().Resume();
    }
}

TEST_F(MatchPauseTest, TheMatchStartsAtTheRunsSpeedAndLeavingItPutsTheEngineBack) {
    // Set before Load, because the match takes its speed from here as it starts.
    Global::StaticInformation::matchSpeed = 4.0f;
    h().Load("Map1");
    h().Step();
    EXPECT_EQ(SimulationPace::speed(), 4.0f);
    EXPECT_FALSE(SimulationPace::paused());
    // Leaving now has two things to undo, a pause and a speed of 4.
    Control().Pause();

    h().Load("Start");
    EXPECT_FALSE(SimulationPace::paused());
    EXPECT_EQ(SimulationPace::speed(), 1.0f);
    // Besides the flags, the clock itself must run again outside the match.
    const double time = engine::Time::timeAsDouble();
    h().Step(3);
    EXPECT_GT(engine::Time::timeAsDouble(), time);
}

}  // namespace
