#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Settings for a whole UI subtree: its graphics are drawn at alpha times their own, and it can be made
// to let the pointer through or to switch its widgets off (a panel fading in or out). Groups nest:
// alphas multiply, and any group above that says no wins.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    CanvasGroup() { ++_count; }
    ~CanvasGroup() override { --_count; }

    // The combined effect of the enabled groups on the object and above it.
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);

private:
    // Every graphic asks each frame; while no group exists (a match's HUD) the answer costs nothing.
    static inline int _count = 0;
    template <class Fn>
    friend void ForGroups(const GameObject& object, Fn&& fn);
};

}  // namespace engine
