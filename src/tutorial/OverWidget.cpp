#include "tutorial/OverWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tutorial {

void OverWidget::Place() {
    engine::RectTransform* over = target.get();
    engine::RectTransform* self = engine::RectTransform::Of(gameObject());
    const engine::Canvas* canvas = self->rootCanvas();
    if (!over || !canvas) return;
    // Canvas units with the origin at the top left; anchored from the bottom left here.
    const engine::Rect r = over->GetCanvasRect();
    self->anchorMin = self->anchorMax = self->pivot = engine::vec2(0.0f);
    self->SetAnchoredPosition(engine::vec2(r.x, canvas->size().y - r.y - r.height));
    self->sizeDelta = engine::vec2(r.width, r.height);
}

}  // namespace Tutorial
