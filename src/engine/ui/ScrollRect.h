#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

// A scrolling list: `content` (a child of `viewport`, the ScrollRect's own rectangle when unset) slides
// under the pointer's drag and the wheel, and is kept so that it covers the viewport (a shorter content
// sits at the top or left). Normalized positions run from 0 (bottom, left) to 1 (top, right).
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 20.0f;  // canvas units per wheel step
    Event<vec2> onValueChanged;       // the normalized position

    float verticalNormalizedPosition() { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    float horizontalNormalizedPosition() { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }

    // Slides the content the least that shows all of `item` (a descendant of the content) in the
    // viewport, along the axes that scroll: the list follows a keyboard's choice.
    void ScrollIntoView(RectTransform& item);

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    // Keeps the content in bounds when it or the viewport changes size.
    void LateUpdate() override { Clamp(); }

private:
    struct Extent {
        float contentMin, contentSize, viewMin, viewSize;
    };
    RectTransform* View();
    bool Measure(int axis, Extent& out);
    // A rectangle's extent along an axis in the viewport's space.
    void Span(RectTransform& rect, int axis, float& lo, float& hi);
    float NormalizedPosition(int axis);
    void SetNormalizedPosition(int axis, float v);
    void MoveContent(const vec2& delta);  // in viewport units
    void Clamp();
    vec2 Normalized() { return vec2(NormalizedPosition(0), NormalizedPosition(1)); }

    vec2 _dragStartPointer{0.0f};  // viewport space
    vec2 _dragStartContent{0.0f};
};

}  // namespace engine
