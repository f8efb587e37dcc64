#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace Controller {

class ControlGroups;

// One numbered button of the group strip: a long press keeps the selection as its group, a tap selects the
// group again, and a second tap soon after moves the camera there (the groups' own double recall).
class GroupButton : public engine::Component, public engine::PointerHandler {
public:
    // A press held this long stores instead of recalling.
    static constexpr float LongPressTime = 0.5f;

    // Authored.
    engine::Ref<ControlGroups> groups;
    int number = 1;

    // Whether the press now held has stored the group (its release then recalls nothing).
    bool stored() const { return _stored; }
    // Seconds since this button last stored its group, or a large number.
    float SinceStored() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override { _pressed = false; }
    void OnPointerClick(engine::PointerEventData&) override;
    void Update() override;

private:
    bool _pressed = false;
    bool _stored = false;
    double _pressedAt = 0.0;
    double _storedAt = -1000.0;
};

}  // namespace Controller
