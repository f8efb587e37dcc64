#pragma once
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Calls its listeners when pressed and released over it.
class Button : public Selectable {
public:
    Event<> onClick;

    // What a click does, for scripts: the listeners run when the button is interactable.
    void Click();

    void OnPointerClick(PointerEventData&) override { Click(); }
};

}  // namespace engine
