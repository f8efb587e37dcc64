/*
 * Runs a button's click listeners, but only while it is interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
