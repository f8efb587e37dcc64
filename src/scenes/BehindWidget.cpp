/*
 * Places its object behind a widget by turning the widget's screen centre into a world point, then
 * derives the scale from the height of the view at that distance.
 */
#include "scenes/BehindWidget.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

void BehindWidget::LateUpdate() {
    engine::RectTransform* rect = widget.get();
    engine::Camera* view = camera.get();
    if (!rect || !view) return;
    const engine::Rect r = rect->GetScreenRect();  // top-left origin
    const float screenHeight = engine::Input::screenSize().y;
    // Screen points count y from the bottom: on a screen 1080 high, a rectangle at y 100 with
    // height 200 gets its centre at 880.
    const engine::vec2 centre(r.x + r.width * 0.5f, screenHeight - (r.y + r.height * 0.5f));
    transform().SetPosition(view->ScreenToWorldPoint(engine::vec3(centre, distance)));
    transform().SetRotation(view->transform().rotation());
    // World units a pixel spans at that distance, then pixels a canvas unit spans.
    const float viewHeight = view->orthographic
                                 ? 2.0f * view->orthographicSize
                                 : 2.0f * distance * std::tan(view->fieldOfView * 0.5f * engine::math::kDeg2Rad);
    const engine::Canvas* canvas = rect->rootCanvas();
    const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
    // With an orthographic size of 5 and 1000 pixels, a pixel spans 0.01, so 72 canvas units at
    // scale factor 1 give a scale of 0.72.
    const float worldPerPixel = viewHeight / std::max(1.0f, view->pixelHeight());
    transform().SetLocalScale(engine::vec3(worldPerPixel * pixelsPerUnit * canvasUnitsPerUnit));
}

}  // namespace scenes
