/*
 * Moves the tutorial on through one step number kept in StaticInformation rather than in the
 * component, so it outlasts a scene change. Each change of the number here is followed by
 * StartTutorial, which redraws the panels from it.
 */
#include "tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace Tutorial {

using Global::StaticInformation;

std::string TutorialManager::PanelName(int32_t step) { return Name + std::to_string(step); }

void TutorialManager::Start() {
    // A finished tutorial leaves the panels as authored: hidden.
    if (!StaticInformation::IsTutorialFinished()) StartTutorial();
}

void TutorialManager::StartTutorial() {
    const std::string shown = PanelName(StaticInformation::tutorialIndex);
    // Whole names are compared, so step 1 shows TutorialCanvas1 and not TutorialCanvas10.
    for (const engine::Ref<engine::GameObject>& panel : tutorialPanels)
        if (engine::GameObject* object = panel.get()) object->SetActive(object->name == shown);
}

void TutorialManager::NextTutorial() {
    ++StaticInformation::tutorialIndex;
    StartTutorial();
}

void TutorialManager::EndTutorial() {
    StaticInformation::SetIsTutorialFinished(true);
    // Must precede StartTutorial below, which then looks for TutorialCanvas20, finds no match and
    // hides the panels.
    StaticInformation::tutorialIndex = kFinishedIndex;
    Global::PlayerPrefsManager::UpdateIsTutorialFinished(true);
    StartTutorial();
    if (engine::SceneManager::activeSceneName() != "Start") OpenStartScene();
}

void TutorialManager::OpenTutorialScene() { engine::SceneManager::LoadScene("Tutorial"); }

void TutorialManager::OpenStartScene() { engine::SceneManager::LoadScene("Start"); }

}  // namespace Tutorial
