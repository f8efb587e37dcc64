/*
 * Folds the settings of the enabled groups on an object and above it into one answer, through a
 * parent walk that each query continues or ends by what its callback returns.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {
template <class Fn>
void ForGroups(const GameObject& object, Fn&& fn) {
    if (CanvasGroup::_count == 0) return;
    object.VisitParents([&](const GameObject& g) {
        const CanvasGroup* group = g.GetComponent<CanvasGroup>();
        return !group || !group->enabled() || fn(*group);
    });
}

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1.0f;
    ForGroups(object, [&](const CanvasGroup& g) {
        a *= std::clamp(g.alpha, 0.0f, 1.0f);
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    bool yes = true;
    // The assignment is also the result: the first false ends the walk, so a group further up
    // cannot turn it back to true.
    ForGroups(object, [&](const CanvasGroup& g) { return yes = g.interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    bool yes = true;
    ForGroups(object, [&](const CanvasGroup& g) { return yes = g.blocksRaycasts; });
    return yes;
}

}  // namespace engine
