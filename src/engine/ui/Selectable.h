#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

// The base of widgets the player presses: the interactable flag and the state the painter tints
// targetGraphic by. A widget that is not interactable still catches the pointer but does nothing.
class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        vec4 normalColor{1.0f};
        vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    // Interactable, enabled, on an active object, and no CanvasGroup above switches it off.
    bool IsInteractable() const;
    State state() const;
    vec4 tint() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(PointerEventData&) override { _pressed = true; }
    void OnPointerUp(PointerEventData&) override { _pressed = false; }
    void OnDisable() override { _pressed = _highlighted = false; }

private:
    friend class EventSystem;
    bool _pressed = false;
    bool _highlighted = false;  // the mouse is over it
};

}  // namespace engine
