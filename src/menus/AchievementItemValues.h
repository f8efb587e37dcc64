#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "progress/AchievementItem.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace Start {

// One row of the achievements list: its title, reward, progress and claim button. A row is locked (goal not
// met), claimable or claimed; a click on a claimable row pays it, marks it claimed and sinks it to the
// bottom of the list half a second later.
class AchievementItemValues : public engine::Component {
public:
    static inline const std::string kClaimedLabel = "CLAIMED";
    static constexpr float kSinkDelay = 0.5f;

    // Authored.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Button> claimButton;  // its label is a text among its children
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> sliderText;

    void SetTitle(const std::string& newTitle);
    void SetReward(int32_t newReward);
    // The progress: the slider runs from 0 to maxValue, the text reads "3/5" and never past the target.
    void SetSliderValues(int32_t value, int32_t maxValue);
    void LockClaimButton();
    void SetClaimed();
    // Makes the button claim this item; each click first claims, then calls `action` with the reward.
    void UnlockClaimButton(std::function<void(int32_t)> action, const AchievementItem& dbItem);

    // A row hidden while it waits to sink goes down at once, so that it is in place when the list shows again.
    void OnDisable() override;

    bool IsClaimable() const;

private:
    void ClaimAchievement(const AchievementItem& item);
    engine::Routine SetToBottom();
    void SinkNow();

    bool _sinking = false;
};

}  // namespace Start
