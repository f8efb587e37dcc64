/*
 * Converts between a value, its place on a track and a pointer position. A press records the grip
 * and a drag reuses it; both turn the pointer into a fraction of the track, which ends in Set.
 * There the value is limited and stored, the fill and handle are moved by their anchors, and
 * listeners are told last, so they find the slider up to date.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
    // std::clamp needs its bounds in order, and sorting them lets a range run backwards, such as
    // 10 to 0.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = ClampValue(v);
    // Compares with value(), which limits the stored number to the present range: with 8 stored
    // and maxValue lowered to 5, setting 5 is no change.
    const bool changed = next != value();
    _value = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(next);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const { return math::InverseLerp(minValue, maxValue, value()); }

void Slider::SetNormalizedValue(float t) { SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(t))); }

void Slider::UpdateVisuals() {
    const int a = axis();
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        vec2 lo(0.0f), hi(1.0f);
        // A reversed slider fills from the high end: at t = 0.3 the fill spans 0.7 to 1 and the
        // handle sits at 0.7. The other axis stays fully stretched.
        if (reversed())
            lo[a] = 1.0f - t;
        else
            hi[a] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

RectTransform* Slider::ClickRect() const {
    // The area the value spans: the handle's or the fill's parent, else the slider itself.
    if (RectTransform* h = handleRect.get())
        if (RectTransform* p = h->parentRect()) return p;
    if (RectTransform* f = fillRect.get())
        if (RectTransform* p = f->parentRect()) return p;
    return RectTransform::Of(gameObject());
}

void Slider::SetFromPointer(const vec2& screen) {
    RectTransform* area = ClickRect();
    // The grip offset is in screen pixels: take it off before going to the area's space.
    vec2 local;
    if (!area->ScreenPointToLocal(screen - _grip, local)) return;
    const Rect r = area->rect();
    const int a = axis();
    const float size = r.size()[a];
    if (size <= 0.0f) return;
    // An area 200 wide starting at -100 with the pointer at 50 gives 0.75, or 0.25 when reversed.
    // Points beyond the ends are clamped by SetNormalizedValue.
    const float t = (local[a] - r.min()[a]) / size;
    SetNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    _grip = vec2(0.0f);
    RectTransform* handle = handleRect.get();
    if (handle && handle->ContainsScreenPoint(e.position)) {
        // Grabbing the handle does not move it; dragging keeps the grip.
        const auto corners = handle->GetWorldCorners();
        // Opposite corners give the centre whatever the pivot. Pressing at 306 on a handle centred
        // at 300 stores 6, so a drag to 316 aims for 310.
        _grip = e.position - (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
        return;
    }
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
