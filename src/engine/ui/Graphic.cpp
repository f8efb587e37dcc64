/*
 * Looks up a graphic's rectangle and canvas, and tests a screen point against the rectangle, the
 * canvas groups and the masks around it.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return rectTransform()->rootCanvas(); }

bool Graphic::Raycast(const vec2& screen) const {
    if (!rectTransform()->ContainsScreenPoint(screen) || !CanvasGroup::BlocksRaycastsOf(gameObject())) return false;
    bool clipped = false;
    gameObject().VisitParents([&](const GameObject& g) {
        auto* mask = g.GetComponent<RectMask2D>();
        auto* area = g.GetComponent<RectTransform>();
        // The walk ends at the first enabled mask that misses the point, so nested masks must all
        // contain it.
        if (mask && mask->enabled() && area) clipped = !area->ContainsScreenPoint(screen);
        return !clipped;
    });
    return !clipped;
}

}  // namespace engine
