#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class ScrollRect;
}  // namespace engine

namespace Start {

class AchievementsManager;

// The window around the achievements list: opens and closes it, and plays it from the keyboard.
// Escape (or Android's back key) closes it; Up, Down, Page Up, Page Down, Home and End scroll the list;
// Enter or Space claims the first reward that waits (claimable rows lead the list). Closing sets the list
// up again, so that the notifier goes once nothing is left to claim. Sits on an object that stays active.
class AchievementsPanel : public engine::Component {
public:
    static constexpr float kScrollStep = 60.0f;  // canvas units per arrow key, about a row

    // Authored.
    engine::Ref<engine::GameObject> window;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<AchievementsManager> achievementsManager;

    bool IsOpen() const;
    void Open();
    void Close();
    void Toggle();

    // The list is set up at the screen's first frame, while its window is still hidden, so that the
    // notifier shows from the start.
    void Start() override;
    void Update() override;

private:
    void ScrollBy(float units);
    void ClaimFirst();
};

}  // namespace Start
