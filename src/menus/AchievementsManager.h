#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Event.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace Shop {
class ShopDatabase;
}

namespace Start {

class AchievementItem;
class AchievementItemValues;
class AchievementsDatabase;

// The achievements list: one row per goal under this component's own node, built from the win counters
// and the owned skins. Claimable rows lead the list and claimed rows close it, each group in the
// database's order; a notifier shows while a reward waits. A claim pops up its reward counted up from "+0".
class AchievementsManager : public engine::Component {
public:
    static constexpr float kCountSeconds = 0.2f;  // the pop-up's count from +0 to the reward
    static constexpr float kHoldSeconds = 0.3f;   // then the reward stays this long

    // Authored.
    engine::Prefab itemTemplate;      // one row; carries an AchievementItemValues
    engine::Prefab rewardUiTemplate;  // the reward pop-up; holds a text among its children
    std::shared_ptr<const AchievementsDatabase> database;
    engine::Ref<engine::GameObject> notifier;
    std::shared_ptr<const Shop::ShopDatabase> shopDatabase;
    engine::Ref<engine::Transform> rewardUiContainer;
    int32_t mapCount = 5;  // map numbers 0 .. mapCount - 1 have win counters

    // After each claim, with its reward (the coins are already paid): a coin display can refresh.
    engine::Event<int32_t> onRewardClaimed;

    // Builds the whole list anew from the preference store. Running it twice gives what running it once does.
    void RebuildList();
    // Pops up the reward counting up; each claimable row calls it with its reward.
    void ShowRewardOnUi(int32_t reward);

    // The rows in list order.
    std::vector<AchievementItemValues*> Rows() const;

    // Its first frame sets the list up unless the screen did so already (a hidden list's first frame comes
    // only when it is first shown).
    void Start() override {
        if (!_setUp) RebuildList();
    }
    // A pop-up still counting when the list closes goes with it; the coins are paid already.
    void OnDisable() override;

private:
    bool IsConditionMet(const AchievementItem& dbItem, AchievementItemValues& uiItem) const;
    int32_t CountOf(const AchievementItem& item) const;
    engine::Routine CountCoinsUp(int32_t reward);
    void ShowNotifier(bool shown);

    std::map<int32_t, int32_t> _difficultyWinCountDict;
    std::map<int32_t, int32_t> _mapWinCountDict;
    int32_t _totalWinCount = 0;
    int32_t _heroesCount = 0;
    std::vector<engine::Ref<AchievementItemValues>> _claimedItems;
    std::vector<engine::Ref<AchievementItemValues>> _claimableItems;
    std::vector<engine::Ref<engine::GameObject>> _popUps;
    bool _setUp = false;
};

}  // namespace Start
