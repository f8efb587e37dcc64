/*
 * Turns anchors, pivot and sizeDelta into a Transform position, and answers geometry queries from
 * the result. Sizes come from the fields alone, by recursion up the parents, while positions are
 * reconciled with the Transform in a sync that runs from the outermost rectangle down. The sync
 * works both ways: it picks up a move made directly on the Transform and otherwise writes the
 * layout's own position. The public position and rectangle queries sync first, so that world-space
 * results rest on current ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Size along the anchors, from the parents' fields alone (no Transform involved).
vec2 SizeOf(const RectTransform& rt) {
    const RectTransform* parent = rt.parentRect();
    const vec2 parentSize = parent ? SizeOf(*parent) : vec2(0.0f);
    return parentSize * (rt.anchorMax - rt.anchorMin) + rt.sizeDelta;
}

Rect LocalRect(const RectTransform& rt) {
    const vec2 size = SizeOf(rt);
    return Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
}

}  // namespace

RectTransform* RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    // Layout asks this of every node every frame; the answer only changes when the parent does.
    const Transform* p = transform().parent();
    // While the parent has no RectTransform the lookup repeats on each call, so one added later is
    // still found.
    if (p != _parentFor || (p && !_parentRect)) {
        _parentFor = p;
        _parentRect = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    }
    return _parentRect.get();
}

// The walk does not stop at the first canvas; later finds replace earlier ones, which leaves the
// outermost.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    gameObject().VisitParents([&](const GameObject& g) {
        if (auto* c = g.GetComponent<Canvas>()) found = c;
        return true;
    });
    return found;
}

Rect RectTransform::ParentRectLocal() const {
    const RectTransform* parent = parentRect();
    return parent ? LocalRect(*parent) : Rect();
}

// The result is in the parent's own space, as localPosition is. A parent 200 wide with a centred
// pivot starts at -100; anchors 0.25 and 0.75 give -50 and 50, and a pivot of 0 picks -50.
vec2 RectTransform::ReferencePoint(const Rect& parent) const {
    const vec2 lo = parent.min() + parent.size() * anchorMin;
    const vec2 hi = parent.min() + parent.size() * anchorMax;
    return lo + (hi - lo) * pivot;
}

void RectTransform::SyncSelf() {
    if (!_canvasLooked) {
        _canvas = GetComponent<Canvas>();
        _canvasLooked = true;
    }
    // A root canvas has no parent rectangle to be placed in, so the canvas drives this node and
    // the anchor arithmetic below is skipped.
    if (auto* canvas = _canvas.get(); canvas && canvas->isRootCanvas()) {
        canvas->DriveRoot(*this);
        return;
    }
    const vec2 ref = ReferencePoint(ParentRectLocal());
    const vec3 local = transform().localPosition();
    // The first sync takes the Transform's placement as given; later, a local position other than the
    // one written here means someone moved the Transform.
    if (!_placed || vec2(local) != _written) _anchoredPosition = vec2(local) - ref;
    _placed = true;
    // After a parent resize the local position still equals _written, so the offset is kept: a
    // reference point going from 50 to 80 with an offset of 10 moves the node from 60 to 90.
    const vec2 want = ref + _anchoredPosition;
    if (want != vec2(local)) transform().SetLocalPosition(vec3(want, local.z));
    _written = want;
}

// The chain ends at the first object whose direct parent has no RectTransform; rectangles above
// such a gap are not synced from here.
void RectTransform::Sync() {
    std::vector<RectTransform*> chain{this};
    for (RectTransform* p = parentRect(); p; p = p->parentRect()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

vec2 RectTransform::anchoredPosition() {
    Sync();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const vec2& p) {
    Sync();
    _anchoredPosition = p;
    const vec2 want = ReferencePoint(ParentRectLocal()) + p;
    transform().SetLocalPosition(vec3(want, transform().localPosition().z));
    // Without this record the next sync would take the move for an outside one and, had the parent
    // changed size meanwhile, derive a different offset.
    _written = want;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const RectTransform* parent = parentRect();
    const float parentSize = parent ? SizeOf(*parent)[i] : 0.0f;
    // The inverse of SizeOf: in a parent 400 wide, anchors 0 and 0.5 span 200, so a wanted size of
    // 250 gives a sizeDelta of 50, and 150 gives -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::rect() {
    Sync();
    return LocalRect(*this);
}

std::array<vec3, 4> RectTransform::GetWorldCorners() {
    const Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint(vec3(r.xMin(), r.yMin(), 0.0f)), t.TransformPoint(vec3(r.xMin(), r.yMax(), 0.0f)),
            t.TransformPoint(vec3(r.xMax(), r.yMax(), 0.0f)), t.TransformPoint(vec3(r.xMax(), r.yMin(), 0.0f))};
}

Rect RectTransform::GetScreenRect() {
    const auto corners = GetWorldCorners();
    vec2 lo(corners[0]), hi(corners[0]);
    for (const vec3& c : corners) {
        lo = glm::min(lo, vec2(c));
        hi = glm::max(hi, vec2(c));
    }
    const float h = Input::screenSize().y;
    // Flips y and swaps the edges: at a screen height of 1080, a box from 100 to 300 above the
    // bottom runs from 780 to 980 below the top.
    return Rect::MinMax(lo.x, h - hi.y, hi.x, h - lo.y);
}

Rect RectTransform::GetCanvasRect() {
    const Rect r = GetScreenRect();
    const Canvas* c = rootCanvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return Rect(r.x / s, r.y / s, r.width / s, r.height / s);
}

bool RectTransform::ScreenPointToLocal(const vec2& screen, vec2& local) {
    Sync();
    const vec3 s = transform().lossyScale();
    // A zero scale cannot be inverted; `local` is left unwritten, so callers must check the result
    // before reading it.
    if (s.x == 0.0f || s.y == 0.0f) return false;
    local = vec2(transform().InverseTransformPoint(vec3(screen, 0.0f)));
    return true;
}

bool RectTransform::ContainsScreenPoint(const vec2& screen) {
    vec2 local;
    return ScreenPointToLocal(screen, local) && LocalRect(*this).Contains(local);
}

}  // namespace engine
