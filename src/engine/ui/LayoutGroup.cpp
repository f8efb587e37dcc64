/*
 * Places active children one after another by a running offset from the top-left corner, then,
 * with fitContent, sizes its own rectangle to the run.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Arrange() {
    const int along = axis == Axis::Horizontal ? 0 : 1;
    float at = padding;
    bool any = false;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rt = child->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        // With both anchors on one point, sizeDelta is the child's whole size, so no parent size
        // enters the run.
        rt->anchorMin = rt->anchorMax = rt->pivot = vec2(0.0f, 1.0f);
        const vec2 size = rt->sizeDelta;
        // Down the page is negative y.
        const vec2 place = along == 0 ? vec2(at, -padding) : vec2(padding, -at);
        if (rt->anchoredPosition() != place) rt->SetAnchoredPosition(place);
        at += size[along] + spacing;
        any = true;
    }
    if (!fitContent) return;
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    // The last child's trailing spacing is taken back: padding 10, spacing 5 and children of 100
    // and 50 give 170 - 5 + 10 = 175.
    const float length = (any ? at - spacing : 0.0f) + padding;
    if (own->rect().size()[along] != length)
        own->SetSizeWithCurrentAnchors(along == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                       length);
}

}  // namespace engine
