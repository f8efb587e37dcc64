/*
 * Answers the start screen's buttons, most of them with a single call into the scene manager, the
 * shared progress state or the platform services. The component keeps no progress of its own:
 * Start fills the widgets from what is stored, and each handler then acts by itself, in whatever
 * order the buttons are pressed. Scene objects are looked up at each use, and an absent one is
 * skipped.
 */
#include "menus/StartMainCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppServices.h"
#include "engine/ui/Dropdown.h"
#include "menus/AchievementsManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace Start {

using Global::PlayerPrefsManager;
using Global::StaticInformation;

void StartMainCanvas::Start() {
    // The quality is applied already (the backdrop's manager did it at creation); this only shows it.
    if (engine::Dropdown* dropdown = qualityDropdown.get()) {
        // A notifying set would run the drop-down's value change, bound to SetQuality, and apply
        // the quality again.
        dropdown->SetValueWithoutNotify(PlayerPrefsManager::GetQuality());
        dropdown->RefreshShownValue();
    }
    if (AchievementsManager* achievements = achievementsManager.get()) achievements->RebuildList();
}

void StartMainCanvas::NextScene() { engine::SceneManager::LoadScene("StageSelect"); }

void StartMainCanvas::OpenShop() { engine::SceneManager::LoadScene("Shop"); }

void StartMainCanvas::SettingsButton() {
    if (engine::GameObject* panel = settingsPanel.get()) panel->SetActive(!panel->activeSelf());
}

void StartMainCanvas::PlayTutorial() {
    // The stored flag, the one in memory and the index are all reset before the event, so its
    // listeners find the tutorial at its beginning.
    PlayerPrefsManager::UpdateIsTutorialFinished(false);
    StaticInformation::SetIsTutorialFinished(false);
    StaticInformation::tutorialIndex = 0;
    startTutorial.Invoke();
    if (engine::GameObject* panel = settingsPanel.get()) panel->SetActive(false);
}

void StartMainCanvas::SetQuality(int32_t qualityIndex) { StaticInformation::SetQuality(qualityIndex); }

void StartMainCanvas::OpenPrivacyPolicy() { OpenLink(PrivacyPolicy); }

void StartMainCanvas::OpenLink(const std::string& link) { engine::AppServices::OpenURL(link); }

void StartMainCanvas::QuitGame() { engine::AppServices::Quit(); }

}  // namespace Start
