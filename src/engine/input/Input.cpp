#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <set>

namespace engine {
namespace {

struct State {
    bool down[3] = {}, held[3] = {}, up[3] = {};
    vec2 mouse{0.0f};
    float wheel = 0.0f;
    std::vector<Touch> touches;
    std::set<int> keysDown, keysHeld;
    vec2 screen{800.0f, 450.0f};
};

State& S() {
    static State s;
    return s;
}

int ButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

bool Valid(int b) { return b >= 0 && b < 3; }

}  // namespace

bool Input::GetMouseButtonDown(int b) { return Valid(b) && S().down[b]; }
bool Input::GetMouseButton(int b) { return Valid(b) && S().held[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && S().up[b]; }
vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetKeyDown(int key) { return S().keysDown.count(key) > 0; }
bool Input::GetKey(int key) { return S().keysHeld.count(key) > 0; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int index) { return S().touches.at(static_cast<size_t>(index)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
vec2 Input::screenSize() { return S().screen; }
void Input::SetScreenSize(vec2 pixels) { S().screen = pixels; }

void Input::Apply(const Frame& f) {
    auto& s = S();
    s.down[0] = f.buttonDown;
    s.held[0] = f.button;
    s.up[0] = f.buttonUp;
    s.mouse = f.mouse;
    s.wheel = f.wheel;
    s.touches = f.touches;
}

void Input::BeginFrame() {
    auto& s = S();
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    s.wheel = 0.0f;
    s.keysDown.clear();
    // Ended touches leave; the others are stationary until an event says otherwise.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = vec2(0.0f);
    }
}

void Input::HandleEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            if (pressed) {
                s.down[b] = true;
                s.held[b] = true;
            } else {
                s.up[b] = true;
                s.held[b] = false;
            }
            s.mouse = vec2(static_cast<float>(e.button.x), s.screen.y - static_cast<float>(e.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            s.mouse = vec2(static_cast<float>(e.motion.x), s.screen.y - static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            s.wheel += e.wheel.preciseY != 0.0f ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat) s.keysDown.insert(e.key.keysym.sym);
            s.keysHeld.insert(e.key.keysym.sym);
            break;
        case SDL_KEYUP:
            s.keysHeld.erase(e.key.keysym.sym);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = static_cast<int>(e.tfinger.fingerId);
            const vec2 p(e.tfinger.x * s.screen.x, (1.0f - e.tfinger.y) * s.screen.y);
            auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == id; });
            if (e.type == SDL_FINGERDOWN) {
                if (it == s.touches.end()) s.touches.push_back({id, TouchPhase::Began, p, vec2(0.0f)});
                break;
            }
            if (it == s.touches.end()) break;
            it->deltaPosition += p - it->position;
            it->position = p;
            if (e.type == SDL_FINGERUP)
                it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
            break;
        }
        default: break;
    }
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
