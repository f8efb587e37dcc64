#include "hud/HelpPanel.h"

#include <SDL_keycode.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace PlayScene {

bool HelpPanel::shown() const {
    const engine::GameObject* w = window.get();
    return w && w->activeSelf();
}

void HelpPanel::Show() {
    if (engine::GameObject* w = window.get()) w->SetActive(true);
}

void HelpPanel::Hide() {
    if (engine::GameObject* w = window.get()) w->SetActive(false);
}

void HelpPanel::Toggle() {
    if (shown())
        Hide();
    else
        Show();
}

void HelpPanel::Update() {
    using engine::Input;
    const bool shift = Input::GetKey(SDLK_LSHIFT) || Input::GetKey(SDLK_RSHIFT);
    // '?' is Shift and the slash key on most layouts; some report the question mark itself.
    const bool question = Input::GetKeyDown(SDLK_QUESTION) || (shift && Input::GetKeyDown(SDLK_SLASH));
    if (Input::GetKeyDown(SDLK_F1) || question)
        Toggle();
    else if (escapeCloses && shown() && Input::GetKeyDown(SDLK_ESCAPE))
        Hide();
}

}  // namespace PlayScene
