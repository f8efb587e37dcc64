#include "control/GroupButton.h"

#include "control/ControlGroups.h"
#include "engine/core/Time.h"

namespace Controller {

float GroupButton::SinceStored() const { return static_cast<float>(engine::Time::timeAsDouble() - _storedAt); }

void GroupButton::OnPointerDown(engine::PointerEventData&) {
    _pressed = true;
    _stored = false;
    _pressedAt = engine::Time::timeAsDouble();
}

void GroupButton::OnPointerClick(engine::PointerEventData&) {
    if (_stored) return;
    if (ControlGroups* g = groups.get()) g->Recall(number);
}

void GroupButton::Update() {
    if (!_pressed || _stored) return;
    const double now = engine::Time::timeAsDouble();
    if (now - _pressedAt < LongPressTime) return;
    // Stored while the finger is still down, so the player sees it happen before letting go.
    if (ControlGroups* g = groups.get()) g->Store(number);
    _stored = true;
    _storedAt = now;
}

}  // namespace Controller
