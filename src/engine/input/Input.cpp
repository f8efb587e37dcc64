/*
 * Keeps one input state for the whole process and answers the game's queries from it. The state is
 * filled either by folding in SDL events one at a time or by replacing it with a ready-made frame.
 * On the SDL path BeginFrame has to run before the frame's events are handled, since it drops the
 * last frame's presses and ages the touches. Real fingers and those driven by the mouse pass
 * through the same two helpers, FingerDown and FingerMove. Positions are converted with the screen
 * size and point scale in force when the event arrives, so both must be set beforehand.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace engine {
namespace {

// The three arrays share one index: 0 left, 1 right, 2 middle. The down and up entries last one
// frame, while held stays set until the release.
struct State {
    bool down[3] = {}, held[3] = {}, up[3] = {};
    vec2 mouse{0.0f};
    float wheel = 0.0f;
    std::vector<Touch> touches;
    std::set<int> keysDown, keysHeld;
    vec2 screen{800.0f, 450.0f};
    vec2 pointScale{1.0f};
    // Fingers that went down and up since the last frame: they end on the next one.
    std::set<int> pendingEnd;
    bool mouseAsTouch = false;
};

State& S() {
    static State s;
    return s;
}

// SDL numbers the middle button before the right one, so its numbers can't be used as indices.
// Other buttons give -1, which HandleEvent drops before it indexes an array.
int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

bool Valid(int b) { return b >= 0 && b < 3; }

// The pointer leads into the touches vector, so adding or erasing a touch can invalidate it. An
// unknown id gives null.
Touch* FindTouch(int id) {
    auto& t = S().touches;
    auto it = std::find_if(t.begin(), t.end(), [&](const Touch& touch) { return touch.fingerId == id; });
    return it == t.end() ? nullptr : &*it;
}

bool Down(const Touch* t) { return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled; }

void FingerDown(int id, const vec2& p) {
    auto& s = S();
    if (Touch* t = FindTouch(id)) {
        // Down again before its end was seen: it simply goes on.
        if (s.pendingEnd.erase(id) > 0) {
            // The delta adds up over the frame's events: moves from x 10 to 14 and then to 20 give
            // 4 + 6 = 10.
            t->deltaPosition += p - t->position;
            t->position = p;
        }
        return;
    }
    s.touches.push_back({id, TouchPhase::Began, p, vec2(0.0f)});
}

// Handles both a move and a lift; a lift also carries the final position.
void FingerMove(int id, const vec2& p, bool up) {
    auto& s = S();
    Touch* t = FindTouch(id);
    // Events for a finger that isn't down are dropped here, so callers may move or lift the
    // mirrored finger without checking that it exists.
    if (!Down(t) || s.pendingEnd.count(id) > 0) return;
    t->deltaPosition += p - t->position;
    t->position = p;
    // A touch that began this frame keeps Began even when it moves or lifts, so the game sees the
    // press. BeginFrame turns the pending lift into Ended.
    if (up && t->phase == TouchPhase::Began)
        s.pendingEnd.insert(id);  // so that its press is not lost
    else if (up)
        t->phase = TouchPhase::Ended;
    else if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

// A window point of a mouse event as a drawable pixel, origin at the bottom-left.
vec2 Pixel(int x, int y) {
    // SDL counts y from the top, hence the subtraction. With a scale of 2 and a screen height of
    // 900, window point (100, 50) becomes (200, 800).
    const auto& s = S();
    return vec2(static_cast<float>(x) * s.pointScale.x, s.screen.y - static_cast<float>(y) * s.pointScale.y);
}

bool CtrlHeld() { return S().keysHeld.count(SDLK_LCTRL) > 0 || S().keysHeld.count(SDLK_RCTRL) > 0; }
bool IsCtrl(int key) { return key == SDLK_LCTRL || key == SDLK_RCTRL; }
// Reflects through the screen centre: on an 800 by 450 screen, (100, 50) becomes (700, 400).
vec2 Mirror(const vec2& p) { return S().screen - p; }
// A finger waiting for its pending end still has phase Began, so the phase alone would wrongly
// count it as down.
bool MouseFingerDown() {
    return Down(FindTouch(Input::kMouseFingerId)) && S().pendingEnd.count(Input::kMouseFingerId) == 0;
}

}  // namespace

bool Input::GetMouseButtonDown(int b) { return Valid(b) && S().down[b]; }
bool Input::GetMouseButton(int b) { return Valid(b) && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && S().up[b]; }
vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetKeyDown(int key) { return S().keysDown.count(key) > 0; }
bool Input::GetKey(int key) { return S().keysHeld.count(key) > 0; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// An index out of range throws; a negative one becomes a huge size_t and throws as well.
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
vec2 Input::screenSize() { return S().screen; }
void Input::SetScreenSize(vec2 pixels) { S().screen = pixels; }
void Input::SetPointScale(vec2 scale) { S().pointScale = scale; }

// Replaces buttons, pointer, wheel, touches and keys, but leaves screen size, point scale and the
// mouse-as-touch setting alone.
void Input::Apply(const Frame& f) {
    auto& s = S();
    s.down[0] = f.buttonDown;
    s.held[0] = f.button;
    s.up[0] = f.buttonUp;
    s.down[1] = f.rightDown;
    s.held[1] = f.right;
    s.up[1] = f.rightUp;
    s.down[2] = f.middleDown;
    s.held[2] = f.middle;
    s.up[2] = f.middleUp;
    s.mouse = f.mouse;
    s.wheel = f.wheel;
    s.touches = f.touches;
    s.keysDown = std::set<int>(f.keysDown.begin(), f.keysDown.end());
    // The copy has to be made before the tapped keys join keysDown, or they would read as held.
    // With keysDown {1}, keys {2} and keysTapped {3}, down becomes {1, 3} and held {1, 2}.
    s.keysHeld = s.keysDown;
    s.keysHeld.insert(f.keys.begin(), f.keys.end());
    s.keysDown.insert(f.keysTapped.begin(), f.keysTapped.end());
}

Input::Frame Input::Capture() {
    const auto& s = S();
    Frame f;
    f.buttonDown = s.down[0];
    f.button = s.held[0];
    f.buttonUp = s.up[0];
    f.rightDown = s.down[1];
    f.right = s.held[1];
    f.rightUp = s.up[1];
    f.middleDown = s.down[2];
    f.middle = s.held[2];
    f.middleUp = s.up[2];
    f.mouse = s.mouse;
    f.wheel = s.wheel;
    f.touches = s.touches;
    // Splits the two sets into three lists without overlap: down and held, down only, held only.
    // Walking sets yields sorted keys, so equal states give equal lists.
    for (int key : s.keysDown) (s.keysHeld.count(key) > 0 ? f.keysDown : f.keysTapped).push_back(key);
    for (int key : s.keysHeld)
        if (s.keysDown.count(key) == 0) f.keys.push_back(key);
    return f;
}

void Input::BeginFrame() {
    auto& s = S();
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    s.wheel = 0.0f;
    s.keysDown.clear();
    // Ended touches leave; the others are stationary until an event says otherwise.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    // Pending ends become Ended only after the old ended touches were erased, so the game gets one
    // whole frame to see them.
    for (auto& t : s.touches) {
        t.phase = s.pendingEnd.count(t.fingerId) > 0 ? TouchPhase::Ended : TouchPhase::Stationary;
        t.deltaPosition = vec2(0.0f);
    }
    s.pendingEnd.clear();
}

void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
bool Input::mouseAsTouch() { return S().mouseAsTouch; }

void Input::HandleEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // Stored before the finger calls, which take their position from it.
            s.mouse = Pixel(e.button.x, e.button.y);
            // Leaving the case here keeps the primary button out of down, held and up.
            if (s.mouseAsTouch && b == 0) {
                if (pressed) {
                    FingerDown(kMouseFingerId, s.mouse);
                    if (CtrlHeld()) FingerDown(kMirrorFingerId, Mirror(s.mouse));
                } else {
                    FingerMove(kMouseFingerId, s.mouse, true);
                    FingerMove(kMirrorFingerId, Mirror(s.mouse), true);
                }
                break;
            }
            if (pressed) {
                s.down[b] = true;
                s.held[b] = true;
            } else {
                s.up[b] = true;
                s.held[b] = false;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.mouse = Pixel(e.motion.x, e.motion.y);
            if (s.mouseAsTouch) {
                FingerMove(kMouseFingerId, s.mouse, false);
                FingerMove(kMirrorFingerId, Mirror(s.mouse), false);
            }
            break;
        case SDL_MOUSEWHEEL:
            // The wheel adds up over the frame; the whole-step value serves when there is no
            // precise one.
            s.wheel += e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            break;
        case SDL_KEYDOWN:
            // Key repeat keeps a key held without making it look newly pressed.
            if (!e.key.repeat) s.keysDown.insert(e.key.keysym.sym);
            s.keysHeld.insert(e.key.keysym.sym);
            // Ctrl while the mouse finger is down puts the mirrored finger down beside it.
            if (s.mouseAsTouch && IsCtrl(e.key.keysym.sym) && MouseFingerDown())
                FingerDown(kMirrorFingerId, Mirror(s.mouse));
            break;
        case SDL_KEYUP:
            s.keysHeld.erase(e.key.keysym.sym);
            // The key was erased just above, so CtrlHeld tells whether the other Ctrl is still
            // down; the mirrored finger lifts only when neither is.
            if (s.mouseAsTouch && IsCtrl(e.key.keysym.sym) && !CtrlHeld())
                FingerMove(kMirrorFingerId, Mirror(s.mouse), true);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(e.tfinger.fingerId);
            // Finger coordinates are fractions of the window with y from the top: y 0.25 on a
            // height of 400 becomes 300.
            const vec2 p(e.tfinger.x * s.screen.x, (1.0f - e.tfinger.y) * s.screen.y);
            if (e.type == SDL_FINGERDOWN)
                FingerDown(id, p);
            else
                FingerMove(id, p, e.type == SDL_FINGERUP);
            break;
        }
        default:
            break;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
