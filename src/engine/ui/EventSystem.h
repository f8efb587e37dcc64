#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;
class PointerHandler;

// The UI's pointer handling: hit tests, presses, clicks, drags and the wheel, read from Input for the
// mouse and every touch. Put one in each scene with UI.
//
// It runs at the start of each frame's per-frame step, before any Update: a per-scene system
// (EventSystem::Pump, made when the EventSystem wakes) calls Process() through SceneSystem::BeforeUpdate.
// So widgets' listeners have run, and IsPointerOverGameObject() answers for this frame's pointer, by
// the time game code looks. Of several EventSystems only current() works.
class EventSystem : public Component {
public:
    struct RaycastResult {
        GameObject* gameObject;
        Graphic* graphic;  // null for the screen-wide catcher of an open dropdown
    };

    float pixelDragThreshold = 10.0f;

    // The first enabled EventSystem of the active scene, else of the objects that outlive loads.
    static EventSystem* current();

    // Whether a raycast target was under the pointer at this frame's processing: any touch while there
    // are touches, else the mouse. An open dropdown list covers the whole screen.
    bool IsPointerOverGameObject() const;
    // The same for the mouse (PointerEventData::kMouse) or one touch by finger id.
    bool IsPointerOverGameObject(int pointerId) const;
    // Every raycast target under a screen pixel (origin at the bottom-left), topmost first, now.
    std::vector<RaycastResult> RaycastAll(const vec2& screen) const;
    // The hit-testable graphics of every root canvas, front canvas first and front graphic first.
    using Targets = std::vector<Graphic*>;
    static Targets CollectTargets();
    static std::vector<RaycastResult> RaycastAll(const vec2& screen, const Targets& targets);

    // One frame of pointer handling; the pump calls it once per frame.
    void Process();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Drives the event systems of its scene before the frame's Updates.
    class Pump : public SceneSystem {
    public:
        explicit Pump(Scene&) {}
        void BeforeUpdate(Scene& scene) override;
    };

private:
    struct Pointer {
        int id = PointerEventData::kMouse;
        bool seen = false;  // still reported this frame
        bool over = false;
        bool pressed = false;
        bool modal = false;  // the press went to an open dropdown list
        int item = -1;       // the list row it went to
        bool touch = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Ref<Component> press;
        Ref<Component> drag;
        PointerEventData data;
    };
    enum class Phase { None, Down, Held, Up, Cancel };

    Pointer& PointerFor(bool touch, int id);
    void Handle(Pointer& p, const vec2& position, Phase phase, bool downAndUp, float wheel);
    void Press(Pointer& p, GameObject* top);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* top, bool cancelled);
    void BeginDrag(Pointer& p);
    void Reset(Pointer& p);
    void SetHovered(Component* handler);

    std::vector<Pointer> _pointers;  // the mouse first, then touches in the order they began
    int64_t _processedFrame = -1;
    Targets _targets;  // collected once per Process for all of that frame's hit tests
    bool _touchesPresent = false;
    Ref<Component> _hovered;  // the widget under the mouse, highlighted
};

}  // namespace engine
