/*
 * Moves the content under a fixed viewport and keeps it in bounds. Both are measured in the
 * viewport's space, the content by way of its world corners. Drag, wheel and ScrollIntoView work
 * out a shift, hand it to MoveContent and then call Clamp to pull back any overshoot. MoveContent
 * is where the anchored position changes and where listeners are told.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The fallback adds a RectTransform to the object if it has none, which lets callers use the
// result without a null check.
RectTransform* ScrollRect::View() {
    RectTransform* v = viewport.get();
    return v ? v : RectTransform::Of(gameObject());
}

// Going through world space allows for a descendant at any depth, with its own scale or rotation;
// hence all four corners are compared.
void ScrollRect::Span(RectTransform& rect, int axis, float& lo, float& hi) {
    RectTransform* view = View();
    bool first = true;
    for (const vec3& w : rect.GetWorldCorners()) {
        const float p = view->transform().InverseTransformPoint(w)[axis];
        lo = first ? p : std::min(lo, p);
        hi = first ? p : std::max(hi, p);
        first = false;
    }
}

bool ScrollRect::Measure(int axis, Extent& out) {
    RectTransform* c = content.get();
    if (!c) return false;
    const Rect vr = View()->rect();
    float lo = 0.0f, hi = 0.0f;
    Span(*c, axis, lo, hi);
    out = {lo, hi - lo, vr.min()[axis], vr.size()[axis]};
    return true;
}

void ScrollRect::ScrollIntoView(RectTransform& item) {
    if (!content.get()) return;
    const Rect vr = View()->rect();
    vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        float lo = 0.0f, hi = 0.0f;
        Span(item, axis, lo, hi);
        // A viewport from -100 to 0 and an item from -130 to -110 give a shift of 30. An item
        // overhanging both ends is aligned by its low edge.
        if (lo < vr.min()[axis])
            shift[axis] = vr.min()[axis] - lo;
        else if (hi > vr.max()[axis])
            shift[axis] = vr.max()[axis] - hi;
    }
    MoveContent(shift);
    Clamp();
}

float ScrollRect::NormalizedPosition(int axis) {
    Extent e;
    // Content that fits reports the top or left, where Clamp pins it; leaving here also avoids
    // dividing by zero.
    if (!Measure(axis, e) || e.contentSize <= e.viewSize) return axis == 1 ? 1.0f : 0.0f;
    return (e.viewMin - e.contentMin) / (e.contentSize - e.viewSize);
}

void ScrollRect::SetNormalizedPosition(int axis, float v) {
    Extent e;
    if (!Measure(axis, e) || e.contentSize <= e.viewSize) return;
    // Solves NormalizedPosition for contentMin: with content 300, view 100 and viewMin 0, a value
    // of 0.25 puts the content's low edge at -50, and 1 puts it at -200.
    const float wantMin = e.viewMin - math::Clamp01(v) * (e.contentSize - e.viewSize);
    vec2 d(0.0f);
    d[axis] = wantMin - e.contentMin;
    MoveContent(d);
}

void ScrollRect::MoveContent(const vec2& delta) {
    RectTransform* c = content.get();
    // Clamp runs from LateUpdate, so the zero-shift exit spares settled content the work below.
    if (!c || delta == vec2(0.0f)) return;
    // The content is a child of the viewport: viewport units are its parent's units.
    const vec2 before = Normalized();
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    const vec2 after = Normalized();
    // Content that fits both ways has the same normalized position before and after, so moving it
    // notifies nobody.
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollRect::Clamp() {
    vec2 shift(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        Extent e;
        if (!Measure(axis, e)) return;
        const float contentMax = e.contentMin + e.contentSize, viewMax = e.viewMin + e.viewSize;
        if (e.contentSize <= e.viewSize) {
            // Too short to scroll: pinned to the top, or to the left.
            shift[axis] = axis == 1 ? viewMax - contentMax : e.viewMin - e.contentMin;
        } else if (e.contentMin > e.viewMin) {
            // Closes a gap at the low end: a view from 0 to 100 and content from 20 to 320 give
            // -20. Content longer than the view cannot leave gaps at both ends.
            shift[axis] = e.viewMin - e.contentMin;
        } else if (contentMax < viewMax) {
            shift[axis] = viewMax - contentMax;
        }
    }
    MoveContent(shift);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c) return;
    // From the press, so that the content stays under the pointer once the drag threshold is passed.
    View()->ScreenPointToLocal(e.pressPosition, _dragStartPointer);
    _dragStartContent = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    vec2 local;
    if (!c || !View()->ScreenPointToLocal(e.position, local)) return;
    vec2 d = local - _dragStartPointer;
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    // The target is rebuilt from the drag's start, not summed from frame deltas, so clamping
    // leaves no drift. If the pointer asks for 80 and the bounds stop the content at 50, coming
    // back to 40 puts it at 40.
    MoveContent(_dragStartContent + d - c->anchoredPosition());
    Clamp();
}

void ScrollRect::OnScroll(PointerEventData& e) {
    // Turning the wheel away from the user shows what lies above.
    vec2 d(0.0f);
    // Vertical wins when both axes scroll. One step at sensitivity 20 moves the content down by
    // 20.
    if (vertical)
        d.y = -e.scrollDelta * scrollSensitivity;
    else if (horizontal)
        d.x = e.scrollDelta * scrollSensitivity;
    MoveContent(d);
    Clamp();
}

}  // namespace engine
