#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// Every canvas in creation order: the painter and the event system ask for them every frame, and a
// scan of all components would cost more than the whole match.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

vec2 Canvas::screenSize() const { return Input::screenSize(); }

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    const float s = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screenSize()) : 1.0f;
    return s > 0.0f ? s : 1.0f;  // a minimised window has no width
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::DriveRoot(RectTransform& rt) const {
    const vec2 screen = screenSize();
    const float s = scaleFactor();
    rt.anchorMin = rt.anchorMax = vec2(0.0f);
    rt.pivot = vec2(0.5f);
    rt.sizeDelta = screen / s;
    Transform& t = rt.transform();
    // Written only when they change: a moved transform costs its listeners (physics) a refresh.
    const vec3 centre(screen * 0.5f, 0.0f);
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != quat(1, 0, 0, 0)) t.SetRotation(quat(1, 0, 0, 0));
    if (t.localScale() != vec3(s)) t.SetLocalScale(vec3(s));
    rt._anchoredPosition = vec2(0.0f);
    rt._written = vec2(t.localPosition());
    rt._placed = true;
}

const Canvas::Tree& Canvas::tree() const {
    const uint64_t stamp = transform().structureStamp();
    if (_tree.gathered && _tree.stamp == stamp) return _tree;
    _tree.gathered = true;
    _tree.stamp = stamp;
    _tree.rects.clear();
    _tree.graphics.clear();
    _tree.selectables.clear();
    gameObject().VisitHierarchy(false, [&](const GameObject& g) {
        if (auto* rt = g.GetComponent<RectTransform>()) _tree.rects.push_back({rt, g.GetComponent<LayoutGroup>()});
        for (const auto& c : g.components()) {
            if (!c->alive()) continue;
            if (auto* gr = ComponentCast<Graphic>(c.get()); gr && gr->enabled()) _tree.graphics.push_back(gr);
            if (auto* s = ComponentCast<Selectable>(c.get())) _tree.selectables.push_back(s);
        }
        return true;
    });
    return _tree;
}

void Canvas::SyncLayout() {
    // Parents come before children in hierarchy order, so each node sees its parent laid out; a group
    // lines up its children before they lay themselves out.
    for (const Tree::Laid& laid : tree().rects) {
        if (laid.group && laid.group->enabled()) laid.group->Arrange();
        laid.rect->SyncSelf();
    }
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    const auto scenes = SceneManager::runningScenes();
    for (Canvas* c : Registry()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (std::find(scenes.begin(), scenes.end(), &c->scene()) == scenes.end()) continue;
        if (c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

}  // namespace engine
