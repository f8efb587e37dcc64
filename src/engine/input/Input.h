#pragma once
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    vec2 position{0.0f};       // pixels, origin at the bottom-left
    vec2 deltaPosition{0.0f};  // movement since the last frame
    bool operator==(const Touch&) const = default;
};

// The frame's input state: the primary mouse button, the pointer, the wheel and the touches.
// Fed once per frame (frame step 1) from SDL events or from a script; read by the game anywhere.
class Input {
public:
    // Mouse (button 0 is the primary button).
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static vec2 mousePosition();      // pixels, origin at the bottom-left
    static float mouseScrollDelta();  // vertical wheel, positive away from the user
    static bool GetKeyDown(int sdlKeycode);
    static bool GetKey(int sdlKeycode);

    // Touches, in the order their fingers went down.
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    static vec2 screenSize();  // pixels

    // The scripted source tests use: set the state the next frame will see.
    struct Frame {
        bool buttonDown = false, button = false, buttonUp = false;
        // The secondary (1, right) and middle (2) buttons.
        bool rightDown = false, right = false, rightUp = false;
        bool middleDown = false, middle = false, middleUp = false;
        vec2 mouse{0.0f};
        float wheel = 0.0f;
        std::vector<Touch> touches;
        std::vector<int> keysDown;    // pressed this frame (and so held)
        std::vector<int> keys;        // held from before
        std::vector<int> keysTapped;  // pressed and let go within this frame: down, but no longer held
        bool operator==(const Frame&) const = default;
    };
    static void SetScreenSize(vec2 pixels);
    // Drawable pixels per window point, for the mouse events of a high-DPI window (touches come in
    // fractions of the window and need none).
    static void SetPointScale(vec2 scale);
    static void Apply(const Frame& frame);
    // The state this frame reads, as the frame that Apply turns back into exactly this state.
    static Frame Capture();

    // The SDL source: BeginFrame clears per-frame edges, HandleEvent folds in each event.
    // A finger that goes down and up between two frames is seen as began in one frame and ended in the next.
    static void BeginFrame();
    static void HandleEvent(const SDL_Event& event);

    // Touch play without a touch screen: the primary mouse button drives one finger, and Ctrl held while
    // it is down adds a second finger mirrored around the window's centre, so two-finger gestures can be
    // made with one hand. The primary button itself then reads as never pressed; real fingers still work.
    static constexpr int kMouseFingerId = -100;
    static constexpr int kMirrorFingerId = -101;
    static void SetMouseAsTouch(bool on);
    static bool mouseAsTouch();

    static void Reset();
};

}  // namespace engine
