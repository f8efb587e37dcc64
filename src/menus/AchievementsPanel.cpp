/*
 * Shows and hides the achievements window and translates key presses into scrolling and claiming.
 * Update() acts only while the window is open, and closing it rebuilds the list through the
 * manager. Scroll positions are normalized, with 1 at the top and 0 at the bottom, so distances in
 * canvas units are converted by the height that is out of view.
 */
#include "menus/AchievementsPanel.h"

#include <SDL_keycode.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/AchievementItemValues.h"
#include "menus/AchievementsManager.h"

namespace Start {
namespace {

bool AnyKeyDown(std::initializer_list<int> keys) {
    for (int key : keys)
        if (engine::Input::GetKeyDown(key)) return true;
    return false;
}

float ViewHeight(engine::ScrollRect& scroll) {
    engine::RectTransform* view = scroll.viewport.get();
    // A scroll view without a viewport is measured by its own rectangle instead.
    return (view ? view : engine::RectTransform::Of(scroll.gameObject()))->rect().height;
}

}  // namespace

bool AchievementsPanel::IsOpen() const {
    auto* w = window.get();
    return w && w->activeSelf();
}

void AchievementsPanel::Open() {
    auto* w = window.get();
    // An open window is left alone, so a second call does not throw the reader back to the top.
    if (!w || w->activeSelf()) return;
    w->SetActive(true);
    if (auto* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

void AchievementsPanel::Close() {
    auto* w = window.get();
    // Only a real closing gets past this point, which spares a rebuild when the window is already
    // hidden.
    if (!w || !w->activeSelf()) return;
    w->SetActive(false);
    if (auto* manager = achievementsManager.get()) manager->RebuildList();
}

void AchievementsPanel::Toggle() {
    if (IsOpen())
        Close();
    else
        Open();
}

void AchievementsPanel::Start() {
    if (auto* manager = achievementsManager.get()) manager->RebuildList();
}

void AchievementsPanel::Update() {
    if (!IsOpen()) return;
    if (AnyKeyDown({SDLK_ESCAPE, SDLK_AC_BACK})) {
        Close();
        // Nothing else is read in the closing frame, so Enter pressed together with Escape claims
        // nothing.
        return;
    }
    if (AnyKeyDown({SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE})) ClaimFirst();
    if (AnyKeyDown({SDLK_UP})) ScrollBy(kScrollStep);
    if (AnyKeyDown({SDLK_DOWN})) ScrollBy(-kScrollStep);
    auto* scroll = scrollRect.get();
    if (!scroll) return;
    const float page = ViewHeight(*scroll);
    if (AnyKeyDown({SDLK_PAGEUP})) ScrollBy(page);
    if (AnyKeyDown({SDLK_PAGEDOWN})) ScrollBy(-page);
    if (AnyKeyDown({SDLK_HOME})) scroll->SetVerticalNormalizedPosition(1.0f);
    if (AnyKeyDown({SDLK_END})) scroll->SetVerticalNormalizedPosition(0.0f);
}

void AchievementsPanel::ScrollBy(float units) {
    auto* scroll = scrollRect.get();
    auto* content = scroll ? scroll->content.get() : nullptr;
    if (!content) return;
    const float hidden = content->rect().height - ViewHeight(*scroll);
    // A list that fits its view has nothing to scroll, and the division below needs a height above
    // 0. With content of 800 and a view of 300, 500 are hidden and a step of 60 moves the position
    // by 0.12.
    if (hidden <= 0.0f) return;
    // Up (positive) shows what lies above: towards 1.
    scroll->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition() + units / hidden);
}

void AchievementsPanel::ClaimFirst() {
    auto* manager = achievementsManager.get();
    if (!manager) return;
    for (AchievementItemValues* row : manager->Rows()) {
        if (!row->IsClaimable()) continue;
        // Going through the button runs both of its listeners, the claim and the reward pop-up.
        // The row is then no longer claimable, so the next press finds the next one even before
        // this row has sunk.
        if (auto* button = row->claimButton.get()) button->Click();
        return;
    }
}

}  // namespace Start
