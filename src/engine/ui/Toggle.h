#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// A switch: a click flips isOn; `graphic` (the check mark) is shown while it is on.
class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { UpdateGraphic(); }
    void OnPointerClick(PointerEventData&) override;

private:
    void UpdateGraphic();
    bool _isOn = true;
};

}  // namespace engine
