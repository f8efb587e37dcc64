/*
 * Sends single SDL events to a fresh App and reads how often AppServices counted the player as
 * away. Losing focus and both steps into the background count, unless noteAway is off; gaining
 * focus, returning and being hidden do not.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/ResetEngine.h"

namespace {

TEST(AppEventsTest, LeavingTheWindowIsNotedUnlessTheRunSaysItsFocusMeansNothing) {
    struct Case {
        const char* name;
        Uint32 type;
        // Only read for SDL_WINDOWEVENT; the application events carry their whole meaning in the
        // type.
        Uint8 windowEvent;
        bool away;
    };
    const std::vector<Case> cases = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"going to the background", SDL_APP_WILLENTERBACKGROUND, 0, true},
        {"in the background", SDL_APP_DIDENTERBACKGROUND, 0, true},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        {"back in the foreground", SDL_APP_DIDENTERFOREGROUND, 0, false},
        {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, false},
    };
    for (bool noteAway : {true, false})
        for (const Case& c : cases) {
            // The count is global, so it is cleared before each case to be 0 or 1 by that case
            // alone.
            engine::ResetEngine();
            engine::AppOptions options;
            options.noteAway = noteAway;
            engine::App app(options);
            SDL_Event e{};
            e.type = c.type;
            e.window.event = c.windowEvent;
            app.HandleEvent(&e);
            EXPECT_EQ(engine::AppServices::timesAway(), c.away && noteAway ? 1 : 0)
                << c.name << (noteAway ? "" : ", not noted");
        }
    engine::ResetEngine();
}

}  // namespace
