#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "menus/IFade.h"

namespace engine {
class Dropdown;
class GameObject;
}  // namespace engine

namespace Start {

class AchievementsManager;

// The start screen's menu: the way to the map selection (when the scene-change fade has gone dark), the
// shop, the settings panel with the graphics quality, the tutorial, the privacy policy and out of the game.
// The tutorial lives in a part of its own: the scene binds its start to startTutorial, and with nothing
// bound the tutorial button only resets the tutorial's progress.
class StartMainCanvas : public engine::Component, public Global::IFade {
public:
    engine::Ref<engine::GameObject> settingsPanel;
    engine::Ref<engine::Dropdown> qualityDropdown;
    std::string PrivacyPolicy;  // the privacy policy's secure web address
    engine::Ref<AchievementsManager> achievementsManager;
    engine::Event<> startTutorial;  // the tutorial panels of the start screen begin

    // Shows the stored quality in the drop-down and has the achievements list rebuilt.
    void Start() override;

    // The fade has gone dark: on to the map selection.
    void NextScene() override;
    void OpenShop();
    void SettingsButton();
    void PlayTutorial();
    // Bound to the quality drop-down's value change.
    void SetQuality(int32_t qualityIndex);
    void OpenPrivacyPolicy();
    void OpenLink(const std::string& link);
    void QuitGame();
};

}  // namespace Start
