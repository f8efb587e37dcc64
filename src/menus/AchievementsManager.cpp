/*
 * Turns the stored win counters and the purchased item count into a sorted list of achievement
 * rows, and shows a pop-up for each claimed reward. A rebuild empties the list, reads the counters
 * into members, then creates a row per database item and locks it, marks it claimed or makes it
 * claimable by comparing its count with its target. A claimable row calls back into
 * ShowRewardOnUi(), which starts the pop-up routine and raises the event. Pop-ups are tracked in a
 * list so that disabling the component can remove those still running.
 */
#include "menus/AchievementsManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/AchievementItemValues.h"
#include "progress/AchievementsDatabase.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ShopDatabase.h"

namespace Start {
namespace {

// A missing key counts as 0 and is not inserted, so the lookup also works on the const maps that
// CountOf() passes.
int32_t CountIn(const std::map<int32_t, int32_t>& counts, int32_t key) {
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

void AchievementsManager::RebuildList() {
    using Global::PlayerPrefsManager;
    // Set before any work, so that Start() does not rebuild again even when this run ends early
    // for want of a database.
    _setUp = true;

    // Rows of an earlier set-up leave the list now, not at the end of the frame.
    const std::vector<engine::Transform*> old = transform().children();
    // The loop walks a copy of the child list, because SetParent(nullptr) takes rows out of the
    // real one on the way.
    for (engine::Transform* row : old) {
        row->gameObject().SetActive(false);
        row->SetParent(nullptr, false);
        engine::Destroy(&row->gameObject());
    }
    _claimedItems.clear();
    _claimableItems.clear();
    // Off until proven otherwise: the loop below turns it on again at the first claimable row.
    ShowNotifier(false);

    // Counters are 32-bit each; their sum stops at the limit.
    int64_t total = 0;
    _difficultyWinCountDict.clear();
    for (int32_t d = 0; d < AchievementsDatabase::kDifficultyCount; ++d) {
        _difficultyWinCountDict[d] = PlayerPrefsManager::GetDifficultyWinCount(d);
        total += _difficultyWinCountDict[d];
    }
    // Two counters of 2,000,000,000 add up to 4,000,000,000 in 64 bits and are kept as
    // 2,147,483,647; a negative sum becomes 0.
    _totalWinCount = static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
    _mapWinCountDict.clear();
    for (int32_t m = 0; m < mapCount; ++m) _mapWinCountDict[m] = PlayerPrefsManager::GetMapWinCount(m);
    _heroesCount = shopDatabase ? shopDatabase->GetPurchasedItemCount() : 0;

    // Without a database the list stays empty and the notifier hidden, but the counters are
    // already fresh.
    if (!database) return;
    if (!itemTemplate) throw engine::Error("the achievements list has no row template");
    // The click callbacks hold this Ref instead of a bare pointer, so a click after the manager is
    // gone does nothing.
    engine::Ref<AchievementsManager> self = this;
    for (const AchievementItem& item : database->items) {
        engine::GameObject* object = engine::Instantiate(itemTemplate, &transform());
        auto* row = object ? object->GetComponent<AchievementItemValues>() : nullptr;
        if (!row)
            throw engine::Error("the achievements row template \"" + itemTemplate.name +
                                "\" has no AchievementItemValues");
        row->SetReward(item.reward);
        row->SetTitle(item.title);
        const bool claimed = PlayerPrefsManager::IsAchievementClaimed(item.code);
        // The condition is tested ahead of the claimed flag: the call also fills the row's slider,
        // and a row short of its target is locked whether or not it was claimed before.
        if (!IsConditionMet(item, *row)) {
            row->LockClaimButton();
        } else if (claimed) {
            row->SetClaimed();
            _claimedItems.push_back(row);
        } else {
            row->UnlockClaimButton(
                [self](int32_t reward) {
                    if (auto* manager = self.get()) manager->ShowRewardOnUi(reward);
                },
                item);
            _claimableItems.push_back(row);
            ShowNotifier(true);
        }
    }
    // Walking backwards keeps the database order: for A, B, C, first C goes to the front, then B,
    // then A, which leaves A, B, C. The claimed rows are walked forwards, since each is sent to
    // the end in turn.
    for (auto it = _claimableItems.rbegin(); it != _claimableItems.rend(); ++it)
        if (auto* row = it->get()) row->transform().SetSiblingIndex(0);
    for (const auto& ref : _claimedItems)
        if (auto* row = ref.get()) row->transform().SetAsLastSibling();
    // In place at once, also while the list is hidden and its layout does not run.
    if (auto* layout = GetComponent<engine::VerticalLayoutGroup>()) layout->Layout();
}

bool AchievementsManager::IsConditionMet(const AchievementItem& dbItem, AchievementItemValues& uiItem) const {
    const int32_t count = CountOf(dbItem);
    // The progress is written whether or not the target is met, so locked rows show how far they
    // have come.
    uiItem.SetSliderValues(count, dbItem.conditionValue);
    return count >= dbItem.conditionValue;
}

int32_t AchievementsManager::CountOf(const AchievementItem& item) const {
    if (item.conditionCode == AchievementItem::kDifficultyWin) return CountIn(_difficultyWinCountDict, item.difficulty);
    if (item.conditionCode == AchievementItem::kMapWin) return CountIn(_mapWinCountDict, item.mapNr);
    if (item.conditionCode == AchievementItem::kHeroCount) return _heroesCount;
    if (item.conditionCode == AchievementItem::kTotalWin) return _totalWinCount;
    // An unknown condition code counts as 0, which keeps its row locked for any target above 0.
    return 0;
}

void AchievementsManager::ShowNotifier(bool shown) {
    if (auto* n = notifier.get(); n && n->activeSelf() != shown) n->SetActive(shown);
}

std::vector<AchievementItemValues*> AchievementsManager::Rows() const {
    std::vector<AchievementItemValues*> rows;
    // Read from the children as they stand, so a claimed row that has sunk is already found at the
    // end.
    for (engine::Transform* child : transform().children())
        if (auto* row = child->gameObject().GetComponent<AchievementItemValues>()) rows.push_back(row);
    return rows;
}

void AchievementsManager::ShowRewardOnUi(int32_t reward) {
    StartRoutine(CountCoinsUp(reward));
    // Raised right after the routine is started; listeners do not wait for the count to finish.
    onRewardClaimed.Invoke(reward);
}

engine::Routine AchievementsManager::CountCoinsUp(int32_t reward) {
    engine::Transform* container = rewardUiContainer.get();
    // Without a template or container there is no pop-up, while ShowRewardOnUi() still raises the
    // event.
    if (!rewardUiTemplate || !container) co_return;
    engine::Ref<engine::GameObject> popUp = engine::Instantiate(rewardUiTemplate, container);
    // Pop-ups that ended by themselves leave empty refs behind; dropping them here keeps the list
    // from growing with every claim.
    std::erase_if(_popUps, [](const engine::Ref<engine::GameObject>& p) { return !p; });
    _popUps.push_back(popUp);
    engine::Ref<engine::Text> text = popUp ? popUp->GetComponentInChildren<engine::Text>(true) : nullptr;
    // Capturing the local by reference holds across the waits, because both live in the
    // coroutine's own frame.
    auto show = [&text](int32_t amount) {
        if (auto* t = text.get()) t->text = "+" + std::to_string(amount);
    };

    float amount = 0.0f;
    show(0);
    // A click starts this before the frame's routines run, which would resume it in the same frame:
    // "+0" gets a frame of its own.
    const int64_t shownAt = engine::Time::frameCount();
    do {
        co_await engine::NextFrame{};
    } while (engine::Time::frameCount() == shownAt);
    while (amount < static_cast<float>(reward)) {
        // The step scales with the reward, so any positive amount takes about kCountSeconds. With
        // a reward of 50 and frames of 0.05 s, each step adds about 12.5 and the text runs +12,
        // +25, +37, +50.
        amount += engine::Time::deltaTime() * static_cast<float>(reward) / kCountSeconds;
        // The last step may overshoot; the count never shows more than the reward.
        show(std::min(static_cast<int32_t>(amount), reward));
        co_await engine::NextFrame{};
    }
    // Needed for a reward of 0 or less, for which the loop above never runs.
    show(reward);
    float elapsed = 0.0f;
    do {
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    } while (elapsed < kHoldSeconds);
    engine::Destroy(popUp.get());
}

void AchievementsManager::OnDisable() {
    // Stopped routines never reach their own Destroy(), so the pop-ups they leave are destroyed
    // from the list.
    StopAllRoutines();
    for (const auto& popUp : _popUps) engine::Destroy(popUp.get());
    _popUps.clear();
}

}  // namespace Start
