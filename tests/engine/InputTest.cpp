/*
 * Checks how the shared input state turns mouse, Ctrl and finger events into touches. The fixture
 * resets that state around a test, and its helpers build one SDL event at a time and hand it to
 * HandleEvent. A test opens a frame with BeginFrame, feeds events and reads the result at once; a
 * later BeginFrame drops a touch that has shown Ended and turns a resting one Stationary.
 * Positions come back in pixels with y counted up from the bottom, while SDL counts it down from
 * the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::vec2;

// SDL events fed straight into the input state, as the window's event pump does, on an 800 x 450 window.
class InputTest : public testing::Test {
protected:
    // Input is reached through static calls, so whatever an earlier test left behind has to go
    // before the size is set. The y flip, the mirrored finger and the scaling of finger
    // coordinates all depend on that size.
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize(vec2(800.0f, 450.0f));
    }
    void TearDown() override { Input::Reset(); }

    static void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Input::HandleEvent(e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Input::HandleEvent(e);
    }
    static void Ctrl(bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = SDLK_LCTRL;
        Input::HandleEvent(e);
    }
    // SDL gives finger coordinates as fractions of the window, not pixels: 0.5 of 800 x 450
    // becomes (400, 225).
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Input::HandleEvent(e);
    }
    static void ExpectTouch(int index, int finger, TouchPhase phase, vec2 position) {
        SCOPED_TRACE(testing::Message() << "touch " << index);
        // A failed ASSERT leaves only this helper, before GetTouch could be asked for a missing
        // index; the calling test carries on.
        ASSERT_LT(index, Input::touchCount());
        const engine::Touch& t = Input::GetTouch(index);
        EXPECT_EQ(t.fingerId, finger);
        EXPECT_EQ(t.phase, phase);
        EXPECT_EQ(t.position, position);
    }
};

TEST_F(InputTest, WithoutTouchPlayTheMouseStaysAMouse) {
    Input::BeginFrame();
    Button(true, 100, 50);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The y axis is flipped: 450 - 50 = 400.
    EXPECT_EQ(Input::mousePosition(), vec2(100.0f, 400.0f));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheMouseActsAsOneFingerAndItsButtonReadsUp) {
    Input::SetMouseAsTouch(true);
    Input::BeginFrame();
    Button(true, 100, 50);
    EXPECT_EQ(Input::touchCount(), 1);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Began, vec2(100.0f, 400.0f));
    // The same press that read as a button in the test above is now swallowed by the touch, so
    // code that handles both does not act on it twice.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), vec2(100.0f, 400.0f)) << "the pointer itself still follows";

    Input::BeginFrame();
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Stationary, vec2(100.0f, 400.0f));
    Motion(110, 45);
    Motion(120, 40);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Moved, vec2(120.0f, 410.0f));
    // Two motions in one frame add up: from (100, 400) through (110, 405) to (120, 410) gives (20,
    // 10), not just the last step.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, vec2(20.0f, 10.0f));

    Input::BeginFrame();
    Button(false, 120, 40);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Ended, vec2(120.0f, 410.0f));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Input::BeginFrame();
    // An Ended touch stays readable for the frame of its release and is gone after the next
    // BeginFrame.
    EXPECT_EQ(Input::touchCount(), 0);
    Motion(300, 300);
    EXPECT_EQ(Input::touchCount(), 0) << "moving with the button up touches nothing";
}

TEST_F(InputTest, CtrlAddsASecondFingerMirroredAroundTheWindowCentre) {
    Input::SetMouseAsTouch(true);

    // Held before the press: both fingers come down together, the mouse's first.
    Input::BeginFrame();
    Ctrl(true);
    Button(true, 300, 200);
    ASSERT_EQ(Input::touchCount(), 2);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Began, vec2(300.0f, 250.0f));
    // The mirror runs through the centre in both axes: 800 - 300 = 500 and 450 - 250 = 200.
    ExpectTouch(1, Input::kMirrorFingerId, TouchPhase::Began, vec2(500.0f, 200.0f));

    // Moving the mouse away from the centre spreads them.
    Input::BeginFrame();
    Motion(250, 200);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Moved, vec2(250.0f, 250.0f));
    ExpectTouch(1, Input::kMirrorFingerId, TouchPhase::Moved, vec2(550.0f, 200.0f));
    // The mouse went 50 left, so the mirrored finger goes 50 right, from 500 to 550.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, vec2(50.0f, 0.0f));

    // Letting go of Ctrl lifts the mirrored finger; pressing it again puts a new one down.
    Input::BeginFrame();
    Ctrl(false);
    ExpectTouch(1, Input::kMirrorFingerId, TouchPhase::Ended, vec2(550.0f, 200.0f));
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Stationary, vec2(250.0f, 250.0f));
    Ctrl(true);
    ASSERT_EQ(Input::touchCount(), 2);
    ExpectTouch(1, Input::kMirrorFingerId, TouchPhase::Began, vec2(550.0f, 200.0f));

    // The release lifts both.
    Input::BeginFrame();
    Button(false, 250, 200);
    ExpectTouch(0, Input::kMouseFingerId, TouchPhase::Ended, vec2(250.0f, 250.0f));
    ExpectTouch(1, Input::kMirrorFingerId, TouchPhase::Ended, vec2(550.0f, 200.0f));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Ctrl alone, with the button up, puts nothing down.
    Ctrl(false);
    // Ctrl has been down since the second press above, so it is released first to make this a
    // fresh press.
    Ctrl(true);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerDownAndUpBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    struct Case {
        const char* what;
        bool mouse;
    };
    for (const Case c : {Case{"a real finger", false}, Case{"the mouse as a finger", true}}) {
        SCOPED_TRACE(c.what);
        // The two cases share the one input state, so the second must not start with the first
        // one's touches or mouse setting.
        Input::Reset();
        Input::SetScreenSize(vec2(800.0f, 450.0f));
        Input::SetMouseAsTouch(c.mouse);
        Input::BeginFrame();
        if (c.mouse) {
            Button(true, 400, 225);
            Button(false, 400, 225);
        } else {
            Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
            Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
        }
        const int id = c.mouse ? Input::kMouseFingerId : 7;
        ExpectTouch(0, id, TouchPhase::Began, vec2(400.0f, 225.0f));
        // The release came in the earlier frame but is held back until now; otherwise code that
        // polls once a frame would miss the tap.
        Input::BeginFrame();
        ExpectTouch(0, id, TouchPhase::Ended, vec2(400.0f, 225.0f));
        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

}  // namespace
