/*
 * Turns each frame's mouse and touch input into calls on UI handlers. The pump calls Process,
 * which lays out the canvases, collects the hit targets once and passes each pointer to Handle;
 * that finds the top object and goes on to Press, Move or Release. A Pointer record carries a
 * press from frame to frame: the handler pressed, the handler dragged and whether a click is still
 * possible. Both handlers are kept as Refs because a press can span many frames.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

PointerHandler* HandlerOf(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c ? ComponentCast<PointerHandler>(c) : nullptr;
}

// From the object up through its parents: the first enabled component that is such a handler. While the
// simulation is held only what keeps running hears the pointer.
template <class Pred>
Component* FindHandler(GameObject* from, Pred&& pred) {
    Component* found = nullptr;
    if (!from) return nullptr;
    from->VisitParents([&](const GameObject& g) {
        // A held object ends the walk instead of being skipped, so a parent that keeps running is
        // not reached through a child that does not.
        if (g.scene().simulationHeld() && !g.KeepsRunning()) return false;
        for (const auto& c : g.components()) {
            if (!c->alive() || !c->isActiveAndEnabled()) continue;
            if (auto* h = ComponentCast<PointerHandler>(c.get()); h && pred(*h)) {
                found = c.get();
                return false;
            }
        }
        return true;
    });
    return found;
}

bool Presses(const PointerHandler& h) { return h.HandlesPress(); }
bool Drags(const PointerHandler& h) { return h.HandlesDrag(); }
bool Scrolls(const PointerHandler& h) { return h.HandlesScroll(); }

EventSystem* FirstIn(Scene* scene) {
    if (!scene) return nullptr;
    for (EventSystem* e : scene->FindObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    // Asked many times a frame; the scan over every component runs only when the last answer went stale.
    static Ref<EventSystem> cached;
    static const Scene* cachedFor = nullptr;
    const Scene* active = SceneManager::GetActiveScene();
    // A change of active scene forces a new search even while the cached system is still enabled,
    // because the active scene's own EventSystem goes before a persistent one. A null answer is
    // not reused: without an EventSystem, each call searches again.
    if (EventSystem* e = cached.get(); e && cachedFor == active && e->isActiveAndEnabled()) return e;
    EventSystem* found = FirstIn(SceneManager::GetActiveScene());
    if (!found) found = FirstIn(&SceneManager::persistentScene());
    cached = found;
    cachedFor = active;
    return found;
}

void EventSystem::Pump::BeforeUpdate(Scene&) {
    // No pointer reaches a run nobody watches.
    if (AppServices::unwatched()) return;
    if (EventSystem* e = current()) e->Process();
}

void EventSystem::Awake() { scene().System<Pump>(); }

// After a move to the objects that outlive loads, the new scene needs a pump too.
void EventSystem::Update() { scene().System<Pump>(); }

void EventSystem::OnDisable() {
    _pointers.clear();
    SetHovered(nullptr);
}

bool EventSystem::IsPointerOverGameObject() const {
    if (_touchesPresent)
        return std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.touch && p.over; });
    return IsPointerOverGameObject(PointerEventData::kMouse);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const bool touch = pointerId != PointerEventData::kMouse;
    for (const Pointer& p : _pointers)
        if (p.touch == touch && p.id == pointerId) return p.over;
    return false;
}

EventSystem::Targets EventSystem::CollectTargets() {
    Targets targets;
    const std::vector<Canvas*> canvases = Canvas::DrawOrder();
    // Both loops run backwards: draw order puts the topmost last, while a hit test wants it first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*>& graphics = (*c)->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->raycastTarget) targets.push_back(*g);
    }
    return targets;
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(const vec2& screen, const Targets& targets) {
    std::vector<RaycastResult> out;
    // An open list catches every press, wherever it lands.
    if (Dropdown* open = Dropdown::expanded()) out.push_back({&open->gameObject(), nullptr});
    for (Graphic* g : targets)
        if (g->isActiveAndEnabled() && g->Raycast(screen)) out.push_back({&g->gameObject(), g});
    return out;
}

std::vector<EventSystem::RaycastResult> EventSystem::RaycastAll(const vec2& screen) const {
    return RaycastAll(screen, CollectTargets());
}

// The returned reference holds only until a later call adds a record, since push_back may move the
// vector's storage.
EventSystem::Pointer& EventSystem::PointerFor(bool touch, int id) {
    for (Pointer& p : _pointers)
        if (p.touch == touch && p.id == id) return p;
    Pointer p;
    p.touch = touch;
    p.id = id;
    p.data.pointerId = touch ? id : PointerEventData::kMouse;
    _pointers.push_back(p);
    return _pointers.back();
}

void EventSystem::Process() {
    // A second run in the same frame would read the same button changes and repeat the press or
    // release.
    if (_processedFrame == Time::frameCount()) return;
    _processedFrame = Time::frameCount();

    // Layout first, so that a new window size is in the hit tests.
    for (Canvas* c : Canvas::DrawOrder()) c->SyncLayout();
    _targets = CollectTargets();
    for (Pointer& p : _pointers) p.seen = false;

    // The mouse: a press and a release in the same frame make a click.
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0), held = Input::GetMouseButton(0);
    // When both happen in one frame the phase is Down, and the separate downAndUp flag makes
    // Handle press, skip the move and release in a single call.
    const Phase mousePhase = down ? Phase::Down : up ? Phase::Up : held ? Phase::Held : Phase::None;
    Handle(PointerFor(false, PointerEventData::kMouse), Input::mousePosition(), mousePhase, down && up,
           Input::mouseScrollDelta());

    for (const Touch& t : Input::touches()) {
        Phase phase = Phase::Held;
        if (t.phase == TouchPhase::Began) phase = Phase::Down;
        if (t.phase == TouchPhase::Ended) phase = Phase::Up;
        if (t.phase == TouchPhase::Canceled) phase = Phase::Cancel;
        Handle(PointerFor(true, t.fingerId), t.position, phase, false, 0.0f);
    }
    // A finger that vanished without ending cancels its press.
    for (Pointer& p : _pointers)
        if (p.touch && !p.seen && p.pressed) Release(p, nullptr, true);
    std::erase_if(_pointers, [](const Pointer& p) { return p.touch && !p.seen; });
    _touchesPresent = Input::touchCount() > 0;

    const Pointer& mouse = PointerFor(false, PointerEventData::kMouse);
    GameObject* underMouse = nullptr;
    if (!_touchesPresent && mouse.over) {
        // Tested again instead of reusing Handle's result, because callbacks since then may have
        // opened a list or disabled the graphic.
        const auto hits = RaycastAll(mouse.data.position, _targets);
        if (!hits.empty()) underMouse = hits.front().gameObject;
    }
    SetHovered(FindHandler(underMouse, Presses));
}

void EventSystem::Handle(Pointer& p, const vec2& position, Phase phase, bool downAndUp, float wheel) {
    p.seen = true;
    p.data.delta = position - p.data.position;
    p.data.position = position;
    const auto hits = RaycastAll(position, _targets);
    GameObject* top = hits.empty() ? nullptr : hits.front().gameObject;
    p.over = !hits.empty();

    if (phase == Phase::Down) Press(p, top);
    if (p.pressed && (phase == Phase::Held || (phase == Phase::Down && !downAndUp))) Move(p);
    if (p.pressed && (phase == Phase::Up || downAndUp)) Release(p, top, false);
    if (p.pressed && phase == Phase::Cancel) Release(p, top, true);

    // An open list keeps the wheel from whatever lies behind it.
    if (wheel != 0.0f && !Dropdown::expanded())
        if (Component* c = FindHandler(top, Scrolls)) {
            p.data.scrollDelta = wheel;
            ComponentCast<PointerHandler>(c)->OnScroll(p.data);
            p.data.scrollDelta = 0.0f;
        }
}

void EventSystem::Press(Pointer& p, GameObject* top) {
    if (p.pressed) Release(p, top, true);  // a second press without a release
    p.pressed = true;
    p.eligibleForClick = true;
    p.data.pressPosition = p.data.position;
    // A touch's record is new at its press and has no earlier position of its own, so the delta
    // Handle computed means nothing here.
    p.data.delta = vec2(0.0f);
    if (Dropdown* open = Dropdown::expanded()) {
        // The list takes this press, so no handler is recorded and Release works from the stored
        // row. A press off the rows closes the list at once but stays modal, so letting go clicks
        // nothing beneath it.
        p.modal = true;
        p.item = open->ItemAt(p.data.position);
        if (p.item < 0) open->Hide();
        return;
    }
    p.press = FindHandler(top, Presses);
    p.drag = FindHandler(top, Drags);
    if (PointerHandler* h = HandlerOf(p.press)) h->OnPointerDown(p.data);
    // Without a threshold the drag begins together with the press; otherwise Move starts it later.
    if (PointerHandler* d = HandlerOf(p.drag); d && !d->UsesDragThreshold()) BeginDrag(p);
}

void EventSystem::BeginDrag(Pointer& p) {
    p.dragging = p.data.dragging = true;
    HandlerOf(p.drag)->OnBeginDrag(p.data);
    // Dragging something else than what was pressed (a list under its buttons) is no click.
    if (p.press.get() != p.drag.get()) {
        // The pressed handler gets its OnPointerUp now, since Release cannot reach it once press
        // is cleared.
        if (PointerHandler* h = HandlerOf(p.press)) h->OnPointerUp(p.data);
        p.press = nullptr;
        p.eligibleForClick = false;
    }
}

void EventSystem::Move(Pointer& p) {
    if (p.modal) return;
    PointerHandler* d = HandlerOf(p.drag);
    if (!d) return;
    // Distance is measured from where the press began, not from the last frame: with a threshold
    // of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (!p.dragging && glm::length(p.data.position - p.data.pressPosition) >= pixelDragThreshold) BeginDrag(p);
    if (p.dragging && p.data.delta != vec2(0.0f)) d->OnDrag(p.data);
}

void EventSystem::Release(Pointer& p, GameObject* top, bool cancelled) {
    if (p.modal) {
        Dropdown* open = Dropdown::expanded();
        // The release must land on the row that was pressed. Sliding from row 1 to row 2 picks
        // nothing and leaves the list open.
        if (!cancelled && open && p.item >= 0 && open->ItemAt(p.data.position) == p.item) {
            open->SetValue(p.item);
            open->Hide();
        }
        Reset(p);
        return;
    }
    if (PointerHandler* h = HandlerOf(p.press)) {
        h->OnPointerUp(p.data);
        // Released over the handler it was pressed on: a click.
        if (!cancelled && p.eligibleForClick && FindHandler(top, Presses) == p.press.get()) h->OnPointerClick(p.data);
    }
    // Checked apart from the press, as the two handlers may differ. A cancelled drag still gets
    // its OnEndDrag, so a handler can count on the pair.
    if (PointerHandler* d = HandlerOf(p.drag); d && p.dragging) d->OnEndDrag(p.data);
    Reset(p);
}

// Ends the press but leaves the id, position and over flag, which the record needs for as long as
// its pointer is reported.
void EventSystem::Reset(Pointer& p) {
    p.pressed = p.modal = p.dragging = p.eligibleForClick = false;
    p.data.dragging = false;
    p.item = -1;
    p.press = nullptr;
    p.drag = nullptr;
}

void EventSystem::SetHovered(Component* handler) {
    if (_hovered.get() == handler) return;
    // A hovered handler need not be a Selectable; one that is not is remembered without a
    // highlight.
    if (auto* s = ComponentCast<Selectable>(_hovered.get())) s->_highlighted = false;
    _hovered = handler;
    if (auto* s = ComponentCast<Selectable>(handler)) s->_highlighted = true;
}

}  // namespace engine
