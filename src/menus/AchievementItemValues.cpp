/*
 * Fills an achievement row's widgets and carries a claim from the click to the row's final place
 * in the list. Unlocking wires the button so that a click pays through the preference store, marks
 * the row claimed and starts a routine that waits before moving the row behind its siblings. The
 * _sinking flag covers that wait, which lets a disabled row cut it short and still finish the
 * move. Widgets that are not set are skipped.
 */
#include "menus/AchievementItemValues.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/PlayerPrefsManager.h"

namespace Start {

void AchievementItemValues::SetTitle(const std::string& newTitle) {
    if (auto* t = title.get()) t->text = newTitle;
}

void AchievementItemValues::SetReward(int32_t newReward) {
    if (auto* t = reward.get()) t->text = std::to_string(newReward);
}

void AchievementItemValues::SetSliderValues(int32_t value, int32_t maxValue) {
    if (auto* s = slider.get()) {
        // The range goes in before the value, so that normalizedValue() below is worked out from
        // the new limits.
        s->minValue = 0.0f;
        s->maxValue = static_cast<float>(maxValue);
        s->SetValueWithoutNotify(static_cast<float>(value));
        // No progress shows no fill at all, not a sliver of its edge.
        if (auto* fill = s->fillRect.get()) fill->gameObject().SetActive(s->normalizedValue() > 0.0f);
    }
    // A count of 7 against a target of 5 reads "5/5"; only the upper end is limited.
    if (auto* t = sliderText.get())
        t->text = std::to_string(std::min(value, maxValue)) + "/" + std::to_string(maxValue);
}

void AchievementItemValues::LockClaimButton() {
    if (auto* b = claimButton.get()) b->interactable = false;
}

void AchievementItemValues::SetClaimed() {
    auto* b = claimButton.get();
    if (!b) return;
    b->interactable = false;
    if (auto* label = b->GetComponentInChildren<engine::Text>(true)) label->text = kClaimedLabel;
}

void AchievementItemValues::UnlockClaimButton(std::function<void(int32_t)> action, const AchievementItem& dbItem) {
    auto* b = claimButton.get();
    if (!b) return;
    b->interactable = true;
    // Clearing first keeps a repeated call from stacking listeners, which would claim more than
    // once per click.
    b->onClick.RemoveAllListeners();
    engine::Ref<AchievementItemValues> self = this;
    // The item is captured by copy and the row through a Ref tested at the click, so neither has
    // to outlive this call.
    b->onClick.AddListener([self, dbItem] {
        if (auto* row = self.get()) row->ClaimAchievement(dbItem);
    });
    b->onClick.AddListener([action = std::move(action), reward = dbItem.reward] {
        if (action) action(reward);
    });
}

bool AchievementItemValues::IsClaimable() const {
    auto* b = claimButton.get();
    return b && b->interactable;
}

void AchievementItemValues::ClaimAchievement(const AchievementItem& item) {
    Global::PlayerPrefsManager::ClaimAchievement(item.code, item.reward);
    // The button goes dead here, so IsClaimable() is false during the whole wait to sink.
    SetClaimed();
    StartRoutine(SetToBottom());
}

engine::Routine AchievementItemValues::SetToBottom() {
    _sinking = true;
    float elapsed = 0.0f;
    while (elapsed < kSinkDelay) {
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    SinkNow();
}

void AchievementItemValues::SinkNow() {
    _sinking = false;
    transform().SetAsLastSibling();
}

void AchievementItemValues::OnDisable() {
    if (!_sinking) return;
    // The waiting routine is stopped first, or it could sink the row a second time later.
    StopAllRoutines();
    SinkNow();
}

}  // namespace Start
