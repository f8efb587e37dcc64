#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Tutorial {

// The tutorial panels of one scene: shows exactly the panel of the current step, the one named "TutorialCanvas"
// followed by StaticInformation::tutorialIndex. The step number is shared by every scene that takes part.
class TutorialManager : public engine::Component {
public:
    static constexpr const char* Name = "TutorialCanvas";
    // The number the end of the tutorial leaves behind: no scene has a panel of that number.
    static constexpr int32_t kFinishedIndex = 20;

    std::vector<engine::Ref<engine::GameObject>> tutorialPanels;

    // Step n's panel name: the prefix and n in decimal.
    static std::string PanelName(int32_t step);

    void StartTutorial();
    void NextTutorial();
    // Marks the tutorial finished (stored at once) and returns to the start screen.
    void EndTutorial();
    void OpenTutorialScene();
    void OpenStartScene();

    void Start() override;
};

}  // namespace Tutorial
