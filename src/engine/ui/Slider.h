#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue, shown by fillRect (stretched from the start to the value)
// and handleRect (placed at the value) inside their parents. Pressing sets the value under the
// pointer and dragging follows it; pressing on the handle keeps the grip offset instead of jumping.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return ClampValue(_value); }
    // Clamps (and rounds with wholeNumbers); notifies the listeners when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Moves the fill and handle to the value; setting the value does it, builders may call it after
    // changing the range.
    void UpdateVisuals();

    void Awake() override { UpdateVisuals(); }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
    RectTransform* ClickRect() const;
    void SetFromPointer(const vec2& screen);

    float _value = 0.0f;
    vec2 _grip{0.0f};  // pointer offset from the handle's centre at the press
};

}  // namespace engine
