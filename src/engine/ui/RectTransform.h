#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;

// The layout rectangle of a UI object, beside its Transform. Sizes and positions are in the units of
// the parent rectangle (canvas units under a scaled canvas); the Transform carries the result, so its
// world space under a screen canvas is screen pixels with the origin at the bottom-left, y up, and its
// localScale and rotation apply as usual.
//
// anchoredPosition is the pivot's offset from the anchor reference point (the anchors' spot in the
// parent rectangle, blended by the pivot when the anchors are apart). It is kept when the parent
// rectangle changes size (a new window size); moving the Transform directly moves it too.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 pivot{0.5f, 0.5f};
    vec2 sizeDelta{100.0f, 100.0f};  // size beyond what the anchors span

    // The object's RectTransform, made if it has none.
    static RectTransform* Of(GameObject& object);

    vec2 anchoredPosition();
    void SetAnchoredPosition(const vec2& p);
    // Sets sizeDelta so that the rectangle gets this size along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In the object's own space: the pivot is at (0, 0), y up.
    Rect rect();
    // bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<vec3, 4> GetWorldCorners();
    // The box around the rectangle in screen pixels, origin at the top-left (the painter's space).
    Rect GetScreenRect();
    // The same in canvas units.
    Rect GetCanvasRect();
    // A screen pixel (origin at the bottom-left) in the rectangle's space; false when the rectangle has
    // collapsed (a zero scale).
    bool ScreenPointToLocal(const vec2& screen, vec2& local);
    bool ContainsScreenPoint(const vec2& screen);

    // The parent object's RectTransform, if it has one.
    RectTransform* parentRect() const;
    // The outermost canvas above (or on) this object.
    Canvas* rootCanvas() const;

    // Writes the layout into the Transform, parents first. Queries call it; the event system calls it
    // for every canvas once a frame so that a new window size takes effect.
    void Sync();

private:
    friend class Canvas;
    void SyncSelf();
    Rect ParentRectLocal() const;
    vec2 ReferencePoint(const Rect& parent) const;

    vec2 _anchoredPosition{0.0f};
    vec2 _written{0.0f};  // the local position last written; anything else came from outside
    bool _placed = false;
    // Looked up once: whether this node carries a canvas, and the parent's rect for the current parent.
    Ref<Canvas> _canvas;
    bool _canvasLooked = false;
    mutable const Transform* _parentFor = nullptr;
    mutable Ref<RectTransform> _parentRect;
};

}  // namespace engine
