#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Layout() {
    float y = paddingTop;
    bool first = true;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        if (!first) y += spacing;
        first = false;
        rect->anchorMin = vec2(0.0f, 1.0f);
        rect->anchorMax = vec2(1.0f, 1.0f);
        rect->pivot = vec2(0.5f, 1.0f);
        rect->sizeDelta.x = -(paddingLeft + paddingRight);
        rect->SetAnchoredPosition(vec2((paddingLeft - paddingRight) * 0.5f, -y));
        y += rect->sizeDelta.y;
    }
    RectTransform::Of(gameObject())->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, y + paddingBottom);
}

}  // namespace engine
