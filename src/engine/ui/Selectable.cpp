/*
 * Reduces the interactable checks and the pointer flags to one state, from which the tint is
 * picked.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

Selectable::State Selectable::state() const {
    // The order is the priority: a widget switched off in mid-press shows as disabled, and a
    // pressed one under the mouse as pressed.
    if (!IsInteractable()) return State::Disabled;
    if (_pressed) return State::Pressed;
    if (_highlighted) return State::Highlighted;
    return State::Normal;
}

vec4 Selectable::tint() const {
    switch (state()) {
        case State::Disabled:
            return colors.disabledColor;
        case State::Pressed:
            return colors.pressedColor;
        case State::Highlighted:
            return colors.highlightedColor;
        default:
            return colors.normalColor;
    }
}

}  // namespace engine
