#include "menus/StartMenuInput.h"

#include <SDL_keycode.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

namespace Start {

using engine::Input;

namespace {
constexpr float kFrameMargin = 4.0f;  // canvas units of frame around the focused button
}

void StartMenuInput::Start() {
    if (engine::RectTransform* frame = focusFrame.get()) frame->gameObject().SetActive(false);
}

engine::GameObject* StartMenuInput::OpenPanel() const {
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (engine::GameObject* panel = it->get(); panel && panel->activeInHierarchy()) return panel;
    return nullptr;
}

void StartMenuInput::MoveFocus(int step) {
    const int n = static_cast<int>(buttons.size());
    for (int tried = 0; tried < n; ++tried) {
        _focused = ((_focused + step) % n + n) % n;
        if (engine::Button* b = buttons[static_cast<size_t>(_focused)].get(); b && b->IsInteractable()) break;
    }
    if (engine::RectTransform* frame = focusFrame.get()) frame->gameObject().SetActive(true);
    PlaceFrame();
}

void StartMenuInput::PlaceFrame() {
    engine::RectTransform* frame = focusFrame.get();
    if (!frame || buttons.empty()) return;
    engine::Button* b = buttons[static_cast<size_t>(_focused)].get();
    if (!b) return;
    // The frame goes just before the button among its siblings: drawn first, only its rim shows.
    engine::Transform& f = frame->transform();
    f.SetParent(b->transform().parent(), false);
    f.SetAsLastSibling();
    f.SetSiblingIndex(b->transform().GetSiblingIndex());
    engine::RectTransform* target = engine::RectTransform::Of(b->gameObject());
    frame->anchorMin = target->anchorMin;
    frame->anchorMax = target->anchorMax;
    frame->pivot = target->pivot;
    // Grown by the margin on every side, wherever the pivot sits.
    frame->SetAnchoredPosition(target->anchoredPosition() + kFrameMargin * (2.0f * target->pivot - engine::vec2(1.0f)));
    frame->sizeDelta = target->sizeDelta + engine::vec2(2.0f * kFrameMargin);
}

bool StartMenuInput::KeysTakenElsewhere() const {
    if (engine::Dropdown::expanded()) return true;
    for (const auto& panel : panelsWithKeys)
        if (engine::GameObject* p = panel.get(); p && p->activeInHierarchy()) return true;
    return false;
}

void StartMenuInput::Update() {
    // Whatever held the keys at the end of the last frame has them to itself in this one: its own Escape
    // may have closed it earlier in this frame.
    if (_takenLastFrame || KeysTakenElsewhere()) return;
    if (Input::GetKeyDown(SDLK_ESCAPE) || Input::GetKeyDown(SDLK_AC_BACK)) {
        if (engine::GameObject* panel = OpenPanel()) panel->SetActive(false);
        return;
    }
    if (OpenPanel() || buttons.empty()) return;
    const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    if (Input::GetKeyDown(SDLK_DOWN) || (Input::GetKeyDown(SDLK_TAB) && !shift)) MoveFocus(1);
    if (Input::GetKeyDown(SDLK_UP) || (Input::GetKeyDown(SDLK_TAB) && shift)) MoveFocus(-1);
    if (Input::GetKeyDown(SDLK_RETURN) || Input::GetKeyDown(SDLK_KP_ENTER))
        if (engine::Button* b = buttons[static_cast<size_t>(_focused)].get()) b->Click();
}

void StartMenuInput::LateUpdate() { _takenLastFrame = KeysTakenElsewhere(); }

}  // namespace Start
